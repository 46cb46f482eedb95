// The command line of pluvaro.exe: the settings' folder, the help and the version.
#include "platform/devices/windows/window_arguments.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

std::optional<WindowArguments> parse(std::vector<std::string_view> arguments) {
  return parseWindowArguments(arguments);
}

TEST(WindowArgumentsTest, TheFormsPluvaroExeTakes) {
  using Run = WindowArguments::Run;
  struct Case {
    std::vector<std::string_view> arguments;
    WindowArguments expected;
  };
  const std::vector<Case> taken{
      {{}, {}},
      {{"--dir", "D:\\Pluvaro"}, {Run::Window, "D:\\Pluvaro"}},
      {{"--dir=C:\\Users\\Anna Maria\\Pluvaro"}, {Run::Window, "C:\\Users\\Anna Maria\\Pluvaro"}},
      {{"--dir", "--help"}, {Run::Window, "--help"}},  // a folder may have any name
      {{"--help"}, {Run::Help, ""}},
      {{"-h"}, {Run::Help, ""}},
      {{"/?"}, {Run::Help, ""}},
      {{"--version"}, {Run::Version, ""}},
  };
  for (const Case& c : taken) {
    const std::optional<WindowArguments> parsed = parse(c.arguments);
    ASSERT_TRUE(parsed) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(*parsed, c.expected) << ::testing::PrintToString(c.arguments);
  }
  const std::vector<std::vector<std::string_view>> refused{
      {"--dir"},
      {"--dir="},
      {"--dir", ""},
      {"--dir", "a", "--dir", "b"},
      {"a"},
      {"/s"},
      {"--help", "--dir", "a"},
      {"--dir", "a", "--help"},
      {"--version", "x"},
      {"--Dir", "a"},
      {"-dir", "a"},
  };
  for (const std::vector<std::string_view>& arguments : refused) {
    EXPECT_FALSE(parse(arguments)) << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace pluvaro
