// The timer event's delivery and the end of the program unwind to the program's top loop, and the
// end on to the executables; nothing in between may catch them, or a restart or an end would be
// swallowed halfway.
#include <gtest/gtest.h>

#include <exception>
#include <regex>
#include <string>
#include <type_traits>

#include "services/unwind.hpp"
#include "source_files.hpp"

namespace pluvaro::testing {
namespace {

// Where they may be caught: the top loop of the program and the executables' main functions.
bool mayCatchTheUnwinding(const std::filesystem::path& file) {
  return file == "src/control/program.cpp" || file.begin()->string() == "apps";
}

TEST(CatchSites, OnlyTheTopLoopAndTheExecutablesCatchTheDeliveryOrTheEnd) {
  // "catch (...)" catches them too.
  const std::regex catching(R"re(catch\s*\(([^)]*)\))re");
  for (const std::string folder : {"src", "apps"}) {
    for (const auto& file : sourceFilesIn(folder)) {
      if (mayCatchTheUnwinding(file)) continue;
      const std::string text = sourceText(file);
      for (std::sregex_iterator it(text.begin(), text.end(), catching), end; it != end; ++it) {
        const std::string caught = (*it)[1];
        EXPECT_EQ(caught.find("TimerDelivery"), std::string::npos) << file << ": " << it->str();
        EXPECT_EQ(caught.find("ProgramEnd"), std::string::npos) << file << ": " << it->str();
        EXPECT_EQ(caught.find("..."), std::string::npos) << file << ": " << it->str();
      }
    }
  }
}

// A handler of std::exception (as the executables have for the hosts' failures) must let both
// pass.
TEST(CatchSites, NeitherIsAStandardException) {
  EXPECT_FALSE((std::is_base_of_v<std::exception, TimerDelivery>));
  EXPECT_FALSE((std::is_base_of_v<std::exception, ProgramEnd>));
}

}  // namespace
}  // namespace pluvaro::testing
