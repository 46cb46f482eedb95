// The layers of src/: each folder includes only itself and the folders below it, so that no two
// folders include each other. The logic (services up to control) never sees a host; each device
// adapter (platform/devices) sees the services and what the hosts share (platform/shared:
// keyboard, the session and its script, pacing, picture, files, png, the operating system's
// services (os), films, and the recipes of pictures), never another device; what the hosts share
// never sees a device or the simulated PC (platform/sim). The configuration file's name and the
// ranges of the settings are the facts of the program that a host may see: the web page's host
// keeps that file in the page's storage, the recipes recreate it, and the hosts tell of one whose
// values the settings form does not take.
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
    {"platform/shared/keyboard",
     {"services", "platform/shared/pacing", "platform/shared/keyboard"}},
    {"platform/shared/session", {"services", "platform/shared/movie", "platform/shared/session"}},
    {"platform/shared/pacing", {"services", "platform/shared/session", "platform/shared/pacing"}},
    {"platform/shared/picture", {"services", "platform/shared/picture"}},
    {"platform/shared/files", {"services", "platform/shared/files"}},
    {"platform/shared/png",
     {"services", "platform/shared/picture", "platform/shared/files", "platform/shared/png"}},
    {"platform/shared/movie",
     {"services", "platform/shared/picture", "platform/shared/files", "platform/shared/png",
      "platform/shared/movie"}},
    {"platform/shared/os",
     {"services", "platform/shared/session", "platform/shared/pacing", "platform/shared/files",
      "platform/shared/os"}},
    {"platform/shared/recipe",
     {"services", "platform/shared/session", "platform/shared/pacing", "platform/shared/picture",
      "platform/shared/files", "platform/shared/png", "platform/shared/os",
      "platform/shared/recipe"}},
    {"platform/devices/sdl",
     {"services", "platform/shared/keyboard", "platform/shared/pacing", "platform/shared/picture",
      "platform/shared/png", "platform/shared/os", "platform/devices/sdl"}},
    {"platform/devices/terminal",
     {"services", "platform/shared/keyboard", "platform/shared/pacing", "platform/shared/picture",
      "platform/shared/os", "platform/devices/terminal"}},
    {"platform/devices/saver",
     {"services", "platform/shared/pacing", "platform/shared/picture", "platform/shared/os",
      "platform/devices/saver"}},
    {"platform/devices/web",
     {"services", "platform/shared/keyboard", "platform/shared/pacing", "platform/shared/picture",
      "platform/shared/recipe", "platform/devices/web"}},
    {"platform/sim",
     {"services", "platform/shared/session", "platform/shared/pacing", "platform/shared/picture",
      "platform/shared/png", "platform/shared/movie", "platform/sim"}},
    {"platform/devices/windows",
     {"services", "config", "platform/shared/keyboard", "platform/shared/pacing",
      "platform/shared/picture", "platform/shared/files", "platform/shared/os",
      "platform/shared/png", "platform/shared/recipe", "platform/devices/windows"}},
};

// Headers of one fact each that every folder may include; they include nothing of the program.
const std::set<std::string> facts = {"config/config_file_name.hpp", "config/setting_ranges.hpp"};

// The name of a file generated into the build tree at build time, which has no folder of src/.
constexpr const char* generatedFile = "(generated)";

// "services/machine.hpp" is in services, "platform/sim/sim_host.hpp" in platform/sim and
// "platform/devices/sdl/sdl_device.hpp" in platform/devices/sdl: below platform/, the folders of
// shared/ and devices/ are the layers.
std::string folderOf(const std::string& path) {
  std::size_t end = path.find('/');
  if (end == std::string::npos) return generatedFile;
  const std::string top = path.substr(0, end);
  int deeper = top != "platform"                                                               ? 0
               : path.starts_with("platform/shared/") || path.starts_with("platform/devices/") ? 2
                                                                                               : 1;
  for (; deeper > 0 && end != std::string::npos; --deeper) end = path.find('/', end + 1);
  return end == std::string::npos ? generatedFile : path.substr(0, end);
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
      if (from == generatedFile || facts.count(included) == 1) continue;
      EXPECT_TRUE(allowed->second.count(from) == 1)
          << file << " includes " << included << ", which lies above " << folder << " or beside it";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no includes were found: is the source tree where it should be?";
  for (const std::string& fact : facts) {
    const std::string text = sourceText(std::filesystem::path("src") / fact);
    EXPECT_FALSE(text.empty()) << fact << " is missing";
    EXPECT_FALSE(std::regex_search(text, include)) << fact << " includes a header of the program";
  }
}

// The logic and what the hosts share are one program on every system: what differs between
// systems lies in a file for each system that the build chooses (as config/system_files_*.cpp or
// platform/shared/os/*_posix.cpp), never in a conditional; so is a device, which is one system's.
TEST(Layering, NoFileChoosesItsSystemByAConditional) {
  const std::regex conditional(R"re((^|\n)\s*#\s*(if|ifdef|ifndef|elif)\b)re");
  for (const auto& file : sourceFilesIn("src")) {
    EXPECT_FALSE(std::regex_search(sourceText(file), conditional))
        << file << " compiles one way or another by a conditional";
  }
}

TEST(Layering, NoTwoFoldersIncludeEachOtherAndTheSharedSeeNoHost) {
  for (const auto& [folder, allowed] : allowedIncludes) {
    for (const std::string& below : allowed) {
      if (below == folder) continue;
      ASSERT_EQ(allowedIncludes.count(below), 1u) << folder << " may include " << below;
      EXPECT_EQ(allowedIncludes.at(below).count(folder), 0u)
          << folder << " and " << below << " may include each other";
      if (folder.starts_with("platform/shared/")) {
        EXPECT_FALSE(below == "platform/sim" || below.starts_with("platform/devices/"))
            << folder << ", shared by the hosts, may include the host " << below;
      }
    }
  }
}

TEST(Layering, TheCheckSeesAFolderAboveAndAHost) {
  const auto& services = allowedIncludes.at("services");
  EXPECT_EQ(services.count(folderOf("config/settings.hpp")), 0u);
  EXPECT_EQ(allowedIncludes.at("control").count(folderOf("platform/devices/sdl/sdl_device.hpp")),
            0u);
  EXPECT_EQ(
      allowedIncludes.at("platform/sim").count(folderOf("platform/devices/sdl/sdl_device.hpp")),
      0u);
  EXPECT_EQ(folderOf("platform/devices/sdl/sdl_device.hpp"), "platform/devices/sdl");
  EXPECT_EQ(folderOf("platform/shared/pacing/paced_host.hpp"), "platform/shared/pacing");
  EXPECT_EQ(folderOf("platform/sim/sim_host.hpp"), "platform/sim");
}

}  // namespace
}  // namespace pluvaro::testing
