// The manual pages: they format without warnings, and pluvaro-sim(1) documents every option that
// pluvaro-sim --help lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path manDir = fs::path(PLUVARO_SOURCE_DIR) / "man";

// The parameter is a page's file name below manDir.
class ManualPage : public ::testing::TestWithParam<const char*> {};

TEST_P(ManualPage, FormatsWithoutWarnings) {
  // -ww: every warning; -z: no output, only the diagnostics.
  const RunResult formatted = runProcess(
      "/usr/bin/groff", {"-t", "-man", "-Tutf8", "-ww", "-z", (manDir / GetParam()).string()});
  EXPECT_EQ(formatted.exitStatus, 0);
  // groff can warn and still exit with 0, so the empty error output is what catches warnings.
  EXPECT_EQ(formatted.err, "");
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage,
                         ::testing::Values("pluvaro.6", "pluvaro-sim.1", "pluvaro-saver.6"));

TEST(PluvaroSimPage, HasEveryOptionOfItsHelp) {
  const RunResult help = runProcess(PLUVARO_SIM_PATH, {"--help"});
  ASSERT_EQ(help.exitStatus, 0);
  std::string page = readFileBytes(manDir / "pluvaro-sim.1");
  // The page's source may write a hyphen as \-, so \-\-shot becomes --shot and can be found as the
  // help spells it.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

  // Takes in inner hyphens, so --cost-us is one name, and stops at a blank or an equals sign.
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
    options.insert(it->str());
  }
  // Without this, a help text with no options would let the loop below pass with nothing checked.
  ASSERT_FALSE(options.empty()) << help.out;
  for (const std::string& name : options) {
    EXPECT_NE(page.find(name), std::string::npos) << name << " is not in pluvaro-sim.1";
  }
}

}  // namespace
}  // namespace pluvaro::testing
