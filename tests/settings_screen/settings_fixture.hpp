#pragma once
// A settings screen opened on a machine of its own, in a fresh current directory: the test types
// keys ahead, and editSettings runs until the Esc at their end (or the idle time-out).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"
#include "settings_screen/settings_screen.hpp"
#include "support/sim_run.hpp"
#include "support/test_host.hpp"
#include "support/text_cells.hpp"

namespace pluvaro {

inline FlagText flag(const char (&text)[4]) {
  return {text[0], text[1], text[2]};
}

// Counts the failures handed to the trap: the settings screen should cause none.
class CountingTraps final : public TrapActions {
 public:
  void writeDefaultSettings() override { ++failures; }
  [[noreturn]] void showVideoMessage() override { throw std::logic_error("video message"); }
  int failures = 0;
};

class SettingsScreenTest : public ::testing::Test {
 protected:
  SettingsScreenTest() : previousDirectory_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory.path());
    machine.setTrapActions(&traps);
    machine.trap.inForce = ErrorTrap::WriteDefaults;
    EXPECT_TRUE(machine.screen.setScreenMode(12) == ErrorCode::None);
    config.settings = baseSettings();
    generator.savedBorderColour = config.settings.borderColour;
  }
  ~SettingsScreenTest() override { std::filesystem::current_path(previousDirectory_); }

  // The settings a test starts from, as they stand while a picture runs.
  static Settings baseSettings() {
    Settings s;
    s.screenMode = 12;
    s.fieldCount = 5;
    s.maxGrain = 2;
    s.delayHundredths = 1;
    s.borderFlag = flag("N  ");
    s.borderColour = 1;
    s.introFlag = flag("J  ");
    return s;
  }

  void type(const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) host.type(key);
  }
  void typeText(std::string_view text) {
    for (char c : text) host.type(KeyText::character(static_cast<std::uint8_t>(c)));
  }
  void run() { editSettings(machine, config, generator, started); }
  // Types `keys` and Esc, and runs the screen to its end.
  void edit(const std::vector<KeyText>& keys) {
    type(keys);
    host.type(keys::Esc);
    run();
  }

  const ScreenState& screen() const { return machine.screen.state(); }
  ::testing::AssertionResult shows(int row, int column, std::string_view text, int colour) const {
    return testing::textShows(screen(), 16, row, column, text, static_cast<std::uint8_t>(colour));
  }
  std::string savedFile() const { return testing::readFileBytes(directory / "pluvaro.cfg"); }

  testing::TempDir directory;
  testing::TestHost host;
  CountingTraps traps;
  Machine machine{host};
  Configuration config;
  GeneratorState generator;
  std::int16_t started = 1;

 private:
  std::filesystem::path previousDirectory_;
};

inline KeyText key(char c) {
  return KeyText::character(static_cast<std::uint8_t>(c));
}

}  // namespace pluvaro
