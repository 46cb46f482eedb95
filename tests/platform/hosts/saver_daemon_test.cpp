// pluvaro-saver under the real screen savers on a virtual X display: the xscreensaver daemon with
// a home of its own whose ~/.xscreensaver lists only Pluvaro (the daemon refuses to run as root,
// so when the tests run as root it runs as the user nobody), also over this build installed below
// a scratch directory, and the locker xsecurelock.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <vector>

#include "services/palette.hpp"
#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

constexpr uid_t nobody = 65534;

// A stand-in for the saver in the daemon's list that runs it, hands the daemon's SIGTERM on and
// writes its exit status to `status`, which the daemon itself never reports.
std::string statusRecorder(const std::filesystem::path& status) {
  return "#!/bin/sh\n"
         "\"" PLUVARO_SAVER_PATH
         "\" \"$@\" &\n"
         "saver=$!\n"
         "trap 'kill -TERM $saver; forwarded=1' TERM\n"
         "wait $saver; result=$?\n"
         "if [ -n \"$forwarded\" ]; then wait $saver; result=$?; fi\n"
         "echo $result > \"" +
         status.string() + "\"\n";
}

// Mode 13's picture, no title screen: every pixel one of the mode's 256 colours, some of them
// beyond the sixteen standard ones. Anything else on the screen, such as the daemon's own
// antialiased message about a saver that failed, brings colours of its own.
bool showsModeThirteen(XvfbDisplay& display) {
  std::vector<bool> modeColours(1 << 24);
  const auto index = [](auto colour) {
    return (std::size_t{colour.red} << 16) | (std::size_t{colour.green} << 8) | colour.blue;
  };
  for (const Rgb& colour : defaultPalette(13)) modeColours[index(colour)] = true;
  return eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    return shot &&
           std::all_of(shot->pixels.begin(), shot->pixels.end(),
                       [&](const Colour& colour) { return modeColours[index(colour)]; }) &&
           !std::all_of(shot->pixels.begin(), shot->pixels.end(), isStandardColour);
  });
}

void giveToNobody(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0) << path;
}

// The xscreensaver daemon with Pluvaro's entry `entry` (its arguments after the program) and
// `settingsFile` as the user's pluvaro.cfg: activated, it shows mode 13's picture; deactivated,
// the saver ends, and the daemon reports no crash. Without `installedPath` the entry runs the
// build's saver through the status recorder, and the saver ends with status 0; with it, the
// entry's program is `pluvaro`, which the daemon looks up on the PATH `installedPath`, after the
// saver folder of its own that it puts first.
void runUnderXscreensaver(const std::string& entry, const std::string& settingsFile,
                          const std::string& installedPath = {}) {
  XvfbDisplay display;
  TempDir scratch;
  const std::filesystem::path home = scratch / "home";
  const std::filesystem::path settings = home / ".config" / "pluvaro";
  const std::filesystem::path temporary = scratch / "tmp";
  std::filesystem::create_directories(settings);
  std::filesystem::create_directories(temporary);
  writeFileBytes(settings / "pluvaro.cfg", settingsFile);
  const std::filesystem::path recorder = scratch / "pluvaro-recorded";
  writeFileBytes(recorder, statusRecorder(home / "status"));
  std::filesystem::permissions(recorder, std::filesystem::perms(0755));
  writeFileBytes(home / ".xscreensaver",
                 "mode: one\n"
                 "selected: 0\n"
                 "timeout: 0:30:00\n"
                 "lock: False\n"
                 "fade: False\n"
                 "unfade: False\n"
                 "splash: False\n"
                 "programs: \"Pluvaro\" " +
                     (installedPath.empty() ? recorder.string() : "pluvaro") + " " + entry +
                     " \\n\n");
  std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
  for (const auto& path : {home, home / ".config", settings, settings / "pluvaro.cfg",
                           home / ".xscreensaver", temporary}) {
    giveToNobody(path);
  }

  ChildOptions options;
  options.setEnvironment = {display.environment(), "HOME=" + home.string(),
                            "TMPDIR=" + temporary.string(), leakCheckOfOwnCode()};
  if (!installedPath.empty()) {
    options.setEnvironment.push_back("PATH=" + installedPath + ":/usr/bin:/bin");
  }
  options.unsetEnvironment = {"XSCREENSAVER_WINDOW", "XDG_CONFIG_HOME"};
  options.standardError = scratch / "daemon.log";
  std::vector<std::string> daemon{"xscreensaver", "-no-splash", "-verbose"};
  if (geteuid() == 0) {
    // The change of user would clear the signal that kills the daemon with the test's process.
    daemon.insert(daemon.begin(), {"setpriv", "--pdeathsig=keep", "--reuid=65534", "--regid=65534",
                                   "--clear-groups", "--"});
  }
  ChildProcess xscreensaver(daemon, options);
  const auto command = [&](const std::string& what) {
    return display.run({"xscreensaver-command", what});
  };
  ASSERT_TRUE(eventually([&] { return command("-version").find("XScreenSaver") == 0; }))
      << readFileBytes(scratch / "daemon.log");

  command("-activate");
  EXPECT_TRUE(showsModeThirteen(display)) << readFileBytes(scratch / "daemon.log");

  command("-deactivate");
  if (installedPath.empty()) {
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(home / "status"); }))
        << readFileBytes(scratch / "daemon.log");
    EXPECT_EQ(readFileBytes(home / "status"), "0\n") << readFileBytes(scratch / "daemon.log");
  }
  // The user's settings as they were, and no private copy left behind.
  EXPECT_EQ(readFileBytes(settings / "pluvaro.cfg"), settingsFile);
  EXPECT_TRUE(eventually([&] { return std::filesystem::is_empty(temporary); }));
  const std::string log = readFileBytes(scratch / "daemon.log");
  // The daemon logs a saver's failure as "exited abnormally" and shows it as "crashed".
  for (const char* failure : {"crashed", "abnormally"}) {
    EXPECT_EQ(log.find(failure), std::string::npos) << log;
  }
}

TEST(SaverDaemonTest, XscreensaverRunsPluvaroWhenActivatedAndEndsItWithStatusZero) {
  runUnderXscreensaver("--root", quietConfigFile(" 13"));
}

// The README's entry `pluvaro --root` after an install below /usr/local (staged below DESTDIR):
// the daemon finds the link to the saver in its own saver folder, not the window program of the
// same name in the prefix's bin, which refuses --root.
TEST(SaverDaemonTest, XscreensaverRunsTheSaverInstalledBelowUsrLocalByTheReadmesEntry) {
  const std::filesystem::path system = "/usr/libexec/xscreensaver/pluvaro";
  if (std::filesystem::exists(std::filesystem::symlink_status(system))) {
    GTEST_SKIP() << system << " is installed on this machine, and xscreensaver, which puts "
                 << system.parent_path() << " first on the saver's PATH, would run it instead";
  }
  TempDir stage;
  std::filesystem::permissions(stage.path(), std::filesystem::perms(0755));
  const RunResult install =
      runProcess("/usr/bin/env", {"DESTDIR=" + stage.path().string(), PLUVARO_CMAKE, "--install",
                                  PLUVARO_BUILD_DIR, "--prefix", "/usr/local"});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  runUnderXscreensaver(
      "--root", quietConfigFile(" 13"),
      (stage / "usr/libexec/xscreensaver").string() + ":" + (stage / "usr/local/bin").string());
}

// The settings dialog's options, over the user's mode 12 with the title screen on: mode 13 and
// no title screen for the saver alone.
TEST(SaverDaemonTest, XscreensaverRunsPluvaroWithTheSettingsDialogsOptions) {
  runUnderXscreensaver("--root --mode 13 --intro off --fields 3 --border on --border-colour 4",
                       defaultConfigFile());
}

// xscreensaver's settings dialog reads pluvaro.xml (from the source tree, bound over the
// dialog's own folder in a mount namespace of its own) without a warning, and rebuilds from it
// the command of an entry that sets every option: each one matched a control of the dialog.
TEST(SaverDaemonTest, XscreensaverSettingsReadsPluvaroXmlAndMatchesEveryOption) {
  XvfbDisplay display;
  TempDir scratch;
  const std::filesystem::path config = scratch / "config";
  std::filesystem::create_directories(config);
  std::filesystem::copy_file(PLUVARO_SOURCE_DIR "/packaging/saver/pluvaro.xml",
                             config / "pluvaro.xml");
  const std::string options =
      "--root --speed 4 --mode 9 --fields 7 --grain 3 --delay 5 --border on --border-colour 9 "
      "--intro off";
  writeFileBytes(scratch / ".xscreensaver",
                 "mode: one\nselected: 0\nprograms: \"Pluvaro\" pluvaro " + options + " \\n\n");
  ChildOptions child;
  child.setEnvironment = {display.environment(), "HOME=" + scratch.path().string(),
                          leakCheckOfOwnCode()};
  child.standardError = scratch / "settings.log";
  std::vector<std::string> command{"unshare", "--mount"};
  if (geteuid() != 0) command.push_back("--map-root-user");
  const char* script =
      "mount --bind \"$1\" /usr/share/xscreensaver/config && exec xscreensaver-settings --debug";
  command.insert(command.end(), {"sh", "-c", script, "sh", config.string()});
  ChildProcess settings(command, child);
  // The dialog's command, rebuilt from its controls, in their order. The dialog first schedules
  // the entry's command as it stands, before it reads pluvaro.xml: only a preview scheduled after
  // the reading was rebuilt from the controls.
  const std::string rebuilt =
      "pluvaro --root --speed 4 --mode 9 --fields 7 --grain 3 --delay 5 --border on "
      "--border-colour 9 --intro off";
  const auto rebuiltAfterReading = [&] {
    const std::string log = readFileBytes(scratch / "settings.log");
    const std::size_t reading = log.find("reading /usr/share/xscreensaver/config/pluvaro.xml");
    return reading != std::string::npos &&
           log.find("scheduling preview \"" + rebuilt + "\"", reading) != std::string::npos;
  };
  EXPECT_TRUE(eventually(rebuiltAfterReading)) << readFileBytes(scratch / "settings.log");
  const std::string log = readFileBytes(scratch / "settings.log");
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}

// xsecurelock runs its saver (through saver_multiplex, one per monitor) with -root and the
// window in XSCREENSAVER_WINDOW in decimal, and ends it with SIGTERM as it ends itself.
TEST(SaverDaemonTest, XsecurelockRunsPluvaroWhileLockedAndEndsItWithStatusZero) {
  XvfbDisplay display;
  TempDir scratch;
  const std::filesystem::path settings = scratch / "home" / ".config" / "pluvaro";
  std::filesystem::create_directories(settings);
  writeFileBytes(settings / "pluvaro.cfg", quietConfigFile(" 13"));
  const std::filesystem::path recorder = scratch / "pluvaro-recorded";
  writeFileBytes(recorder, statusRecorder(scratch / "status"));
  std::filesystem::permissions(recorder, std::filesystem::perms(0755));

  ChildOptions options;
  options.setEnvironment = {display.environment(), "HOME=" + (scratch / "home").string(),
                            "XSECURELOCK_SAVER=" + recorder.string(), leakCheckOfOwnCode()};
  options.unsetEnvironment = {"XSCREENSAVER_WINDOW", "XDG_CONFIG_HOME"};
  options.standardError = scratch / "xsecurelock.log";
  ChildProcess xsecurelock({"xsecurelock"}, options);
  EXPECT_TRUE(showsModeThirteen(display)) << readFileBytes(scratch / "xsecurelock.log");

  xsecurelock.sendSignal(SIGTERM);
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(scratch / "status"); }))
      << readFileBytes(scratch / "xsecurelock.log");
  EXPECT_EQ(readFileBytes(scratch / "status"), "0\n") << readFileBytes(scratch / "xsecurelock.log");
}

}  // namespace
}  // namespace pluvaro::testing
