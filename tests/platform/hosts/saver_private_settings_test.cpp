// pluvaro-saver with settings options, which it runs on a private copy of the user's pluvaro.cfg
// in a folder below TMPDIR: the user's file is read as the program reads its own (what is no
// settings file is refused), and the folder is gone after every end of the saver, including those
// no code of the saver sees.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

class SaverPrivateSettingsTest : public ::testing::Test {
 protected:
  SaverPrivateSettingsTest() {
    std::filesystem::create_directories(settings);
    std::filesystem::create_directories(temporary);
  }

  std::unique_ptr<ChildProcess> startSaver(const std::vector<std::string>& arguments,
                                           const std::string& display) {
    ChildOptions options;
    options.setEnvironment = {"XDG_CONFIG_HOME=" + scratch.path().string(),
                              "TMPDIR=" + temporary.string(), leakCheckOfOwnCode()};
    if (display.empty()) {
      options.unsetEnvironment = {"DISPLAY", "XSCREENSAVER_WINDOW"};
    } else {
      options.setEnvironment.push_back("DISPLAY=" + display);
      options.unsetEnvironment = {"XSCREENSAVER_WINDOW"};
    }
    options.standardError = scratch / "saver.err";
    std::vector<std::string> command{PLUVARO_SAVER_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(command, options);
  }

  std::string errors() { return readFileBytes(scratch / "saver.err"); }
  bool noPrivateFolderLeft() {
    return eventually([&] { return std::filesystem::is_empty(temporary); },
                      std::chrono::seconds(10));
  }

  TempDir scratch;
  const std::filesystem::path settings = scratch / "pluvaro";
  const std::filesystem::path temporary = scratch / "tmp";
};

// What stands at pluvaro.cfg and is no settings file: refused at once, as without options, with
// nothing left below TMPDIR.
TEST_F(SaverPrivateSettingsTest, RefusesWhatIsNoSettingsFileWithoutHangingOrGrowing) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
    const char* reason;
  };
  const Case cases[] = {
      {"a named pipe", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero",
       [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "not a regular file"},
      {"a file of 70000 bytes",
       [](const auto& file) { writeFileBytes(file, quietConfigFile() + std::string(70'000, 'x')); },
       "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = settings / "pluvaro.cfg";
    std::filesystem::remove(file);
    c.make(file);
    const auto saver = startSaver({"--mode", "13"}, "");
    EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 1);
    EXPECT_NE(errors().find(c.reason), std::string::npos) << errors();
    EXPECT_TRUE(noPrivateFolderLeft());
  }
}

// Ends before the window: no display, a window that does not exist.
TEST_F(SaverPrivateSettingsTest, LeavesNoPrivateFolderWhenItCannotStart) {
  writeFileBytes(settings / "pluvaro.cfg", quietConfigFile());
  {
    const auto saver = startSaver({"--mode", "13"}, "");
    EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 1);
    EXPECT_NE(errors().find("DISPLAY"), std::string::npos) << errors();
    EXPECT_TRUE(noPrivateFolderLeft());
  }
  XvfbDisplay display;
  const auto saver = startSaver({"--mode", "13", "--window-id", "12345678"}, display.name());
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 1);
  EXPECT_NE(errors(), "");
  EXPECT_TRUE(noPrivateFolderLeft());
  EXPECT_EQ(readFileBytes(settings / "pluvaro.cfg"), quietConfigFile());
}

// Ends while it draws: by the stop signals, by the X server's death and by SIGKILL.
TEST_F(SaverPrivateSettingsTest, LeavesNoPrivateFolderHoweverItEndsWhileDrawing) {
  writeFileBytes(settings / "pluvaro.cfg", quietConfigFile());
  for (const int ending : {SIGTERM, SIGHUP, SIGKILL, 0}) {
    SCOPED_TRACE(ending == 0 ? "the X server killed" : strsignal(ending));
    XvfbDisplay display;
    const auto saver = startSaver({"--mode", "13", "--root"}, display.name());
    ASSERT_TRUE(eventually([&] {
      const std::optional<Screenshot> shot = display.screenshot();
      return shot && nonBlackBox(*shot).right >= 0;
    })) << errors();
    ASSERT_FALSE(std::filesystem::is_empty(temporary));
    if (ending == 0) {
      kill(display.serverPid(), SIGKILL);
    } else {
      saver->sendSignal(ending);
    }
    EXPECT_TRUE(saver->waitFor(std::chrono::seconds(20)).has_value());
    EXPECT_TRUE(noPrivateFolderLeft()) << errors();
  }
  EXPECT_EQ(readFileBytes(settings / "pluvaro.cfg"), quietConfigFile());
}

}  // namespace
}  // namespace pluvaro::testing
