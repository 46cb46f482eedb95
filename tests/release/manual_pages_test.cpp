// The manual pages: they format without warnings, and each program's page documents every option
// that its --help lists and names the other programs' pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// Each program's page documents every option that its --help names, and sends the reader on to
// the pages of the other two programs.
struct ProgramPage {
  const char* program;
  const char* page;
  std::vector<std::string> seeAlso;
};

TEST(ProgramPages, HaveEveryOptionOfTheirHelpAndTheOtherProgramsPages) {
  const std::vector<ProgramPage> pages{
      {PLUVARO_PATH, "pluvaro.6", {"pluvaro-saver (6)", "pluvaro-sim (1)"}},
      {PLUVARO_SIM_PATH, "pluvaro-sim.1", {"pluvaro (6)", "pluvaro-saver (6)"}},
      {PLUVARO_SAVER_PATH, "pluvaro-saver.6", {"pluvaro (6)", "pluvaro-sim (1)"}},
  };
  for (const ProgramPage& program : pages) {
    const RunResult help = runProcess(program.program, {"--help"});
    ASSERT_EQ(help.exitStatus, 0) << program.program;
    std::string page = readFileBytes(manDir / program.page);
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> options;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
      options.insert(it->str());
    }
    ASSERT_FALSE(options.empty()) << help.out;
    for (const std::string& name : options) {
      EXPECT_NE(page.find(name), std::string::npos) << name << " is not in " << program.page;
    }
    const std::string seeAlso = page.substr(page.rfind("SEE ALSO"));
    for (const std::string& other : program.seeAlso) {
      EXPECT_NE(seeAlso.find(".BR " + other), std::string::npos)
          << program.page << "'s SEE ALSO lacks " << other;
    }
  }
}

}  // namespace
}  // namespace pluvaro::testing
