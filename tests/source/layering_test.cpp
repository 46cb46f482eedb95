// The layers of src/: each folder includes only itself and the folders below it. The logic
// (services up to control) never sees a host; each host sees the services and the platform
// helpers below it (keyboard, pacing, picture, png, realtime, and the recipes of pictures, which
// are written in the simulated PC's script). The web page's host also sees the configuration
// file's name, since it keeps that file in the page's storage.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "source_files.hpp"

namespace pluvaro::testing {
namespace {

const std::map<std::string, std::set<std::string>> allowedIncludes = {
    {"services", {"services"}},
    {"config", {"services", "config"}},
    {"generator", {"services", "config", "generator"}},
    {"intro", {"services", "config", "generator", "intro"}},
    {"settings_screen", {"services", "config", "generator", "settings_screen"}},
    {"control", {"services", "config", "generator", "intro", "settings_screen", "control"}},
    {"platform/keyboard", {"services", "platform/keyboard"}},
    {"platform/pacing", {"services", "platform/pacing"}},
    {"platform/picture", {"services", "platform/picture"}},
    {"platform/png", {"services", "platform/picture", "platform/png"}},
    {"platform/realtime", {"services", "platform/pacing", "platform/realtime"}},
    {"platform/recipe",
     {"services", "platform/pacing", "platform/picture", "platform/png", "platform/sim",
      "platform/recipe"}},
    {"platform/sdl",
     {"services", "platform/keyboard", "platform/pacing", "platform/picture", "platform/png",
      "platform/realtime", "platform/recipe", "platform/sdl"}},
    {"platform/terminal",
     {"services", "platform/pacing", "platform/picture", "platform/png", "platform/realtime",
      "platform/recipe", "platform/terminal"}},
    {"platform/saver",
     {"services", "platform/pacing", "platform/picture", "platform/realtime", "platform/saver"}},
    {"platform/web",
     {"services", "config", "platform/keyboard", "platform/pacing", "platform/picture",
      "platform/web"}},
    {"platform/sim",
     {"services", "platform/pacing", "platform/picture", "platform/png", "platform/sim"}},
};

// The name of a file generated into the build tree at build time, which has no folder of src/.
constexpr const char* generatedFile = "(generated)";

// "platform/sdl/sdl_host.hpp" is in platform/sdl, "services/machine.hpp" in services.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return generatedFile;
  if (path.compare(0, slash, "platform") != 0) return path.substr(0, slash);
  const std::size_t second = path.find('/', slash + 1);
  return second == std::string::npos ? path.substr(0, slash) : path.substr(0, second);
}

TEST(Layering, EveryFolderIncludesOnlyItselfAndTheFoldersBelowIt) {
  const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
  int checked = 0;
  for (const auto& file : sourceFilesIn("src")) {
    const std::string folder = folderOf(file.lexically_relative("src").generic_string());
    const auto allowed = allowedIncludes.find(folder);
    ASSERT_NE(allowed, allowedIncludes.end()) << file << " lies in a folder of no known layer";
    const std::string text = sourceText(file);
    for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
      const std::string included = (*it)[1];
      const std::string from = folderOf(included);
      if (from == generatedFile) continue;
      EXPECT_TRUE(allowed->second.count(from) == 1)
          << file << " includes " << included << ", which lies above " << folder << " or beside it";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no includes were found: is the source tree where it should be?";
}

TEST(Layering, TheCheckSeesAFolderAboveAndAHost) {
  const auto& services = allowedIncludes.at("services");
  EXPECT_EQ(services.count(folderOf("config/settings.hpp")), 0u);
  EXPECT_EQ(allowedIncludes.at("control").count(folderOf("platform/sdl/sdl_host.hpp")), 0u);
  EXPECT_EQ(allowedIncludes.at("platform/sim").count(folderOf("platform/sdl/sdl_host.hpp")), 0u);
  EXPECT_EQ(folderOf("platform/sdl/sdl_host.hpp"), "platform/sdl");
}

}  // namespace
}  // namespace pluvaro::testing
