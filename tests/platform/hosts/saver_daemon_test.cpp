// pluvaro-saver under the real screen savers on a virtual X display: the xscreensaver daemon with
// a home of its own whose ~/.xscreensaver lists only Pluvaro (the daemon refuses to run as root,
// so when the tests run as root it runs as the user nobody), and the locker xsecurelock.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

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

// Mode 13, no title screen: colours beyond the sixteen standard ones are Pluvaro's picture.
bool showsModeThirteen(XvfbDisplay& display) {
  return eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    return shot && !std::all_of(shot->pixels.begin(), shot->pixels.end(), isStandardColour);
  });
}

void giveToNobody(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0) << path;
}

TEST(SaverDaemonTest, XscreensaverRunsPluvaroWhenActivatedAndEndsItWithStatusZero) {
  XvfbDisplay display;
  TempDir scratch;
  const std::filesystem::path home = scratch / "home";
  const std::filesystem::path settings = home / ".config" / "pluvaro";
  std::filesystem::create_directories(settings);
  writeFileBytes(settings / "pluvaro.cfg", quietConfigFile(" 13"));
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
                     recorder.string() + " --root \\n\n");
  std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
  for (const auto& path :
       {home, home / ".config", settings, settings / "pluvaro.cfg", home / ".xscreensaver"}) {
    giveToNobody(path);
  }

  ChildOptions options;
  options.setEnvironment = {display.environment(), "HOME=" + home.string(), withoutLeakCheck()};
  options.unsetEnvironment = {"XSCREENSAVER_WINDOW", "XDG_CONFIG_HOME"};
  options.standardError = scratch / "daemon.log";
  std::vector<std::string> daemon{"xscreensaver", "-no-splash", "-verbose"};
  if (geteuid() == 0) {
    daemon.insert(daemon.begin(),
                  {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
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
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(home / "status"); }))
      << readFileBytes(scratch / "daemon.log");
  EXPECT_EQ(readFileBytes(home / "status"), "0\n") << readFileBytes(scratch / "daemon.log");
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
                            "XSECURELOCK_SAVER=" + recorder.string(), withoutLeakCheck()};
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
