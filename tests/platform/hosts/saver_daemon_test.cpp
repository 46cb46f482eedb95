// pluvaro-saver under the real screen savers on a virtual X display: the xscreensaver daemon with
// a home of its own whose ~/.xscreensaver lists only Pluvaro (the daemon refuses to run as root,
// so when the tests run as root it runs as the user nobody), also over this build installed below
// a scratch directory, its settings dialog, and the locker xsecurelock.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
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
// entry's program is `installedProgram`, which the daemon looks up on the PATH `installedPath`,
// after the saver folder of its own that it puts first.
void runUnderXscreensaver(const std::string& entry, const std::string& settingsFile,
                          const std::string& installedPath = {},
                          const std::string& installedProgram = {}) {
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
                     (installedPath.empty() ? recorder.string() : installedProgram) + " " + entry +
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

// The README's entry `pluvaro-saver --root` after an install below /usr/local (staged below
// DESTDIR), and the entry `pluvaro --root` that earlier versions asked for: the daemon finds the
// links to the saver in its own saver folder, the old name's too, not the window program of that
// name in the prefix's bin, which refuses --root.
TEST(SaverDaemonTest, XscreensaverRunsTheSaverInstalledBelowUsrLocalByTheReadmesEntry) {
  for (const char* name : {"pluvaro-saver", "pluvaro"}) {
    const std::filesystem::path system = std::filesystem::path("/usr/libexec/xscreensaver") / name;
    if (std::filesystem::exists(std::filesystem::symlink_status(system))) {
      GTEST_SKIP() << system << " is installed on this machine, and xscreensaver, which puts "
                   << system.parent_path() << " first on the saver's PATH, would run it instead";
    }
  }
  TempDir stage;
  std::filesystem::permissions(stage.path(), std::filesystem::perms(0755));
  // Every install rule is of the component Unspecified; naming it gives this install a manifest
  // of its own (install_manifest_Unspecified.txt), so that it does not write over the one that
  // the install test's uninstall reads when both run at once.
  const RunResult install = runProcess(
      "/usr/bin/env", {"DESTDIR=" + stage.path().string(), PLUVARO_CMAKE, "--install",
                       PLUVARO_BUILD_DIR, "--prefix", "/usr/local", "--component", "Unspecified"});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  const std::string path =
      (stage / "usr/libexec/xscreensaver").string() + ":" + (stage / "usr/local/bin").string();
  for (const char* program : {"pluvaro-saver", "pluvaro"}) {
    SCOPED_TRACE(program);
    runUnderXscreensaver("--root", quietConfigFile(" 13"), path, program);
  }
}

// The settings dialog's options, over the user's mode 12 with the title screen on: mode 13 and
// no title screen for the saver alone.
TEST(SaverDaemonTest, XscreensaverRunsPluvaroWithTheSettingsDialogsOptions) {
  runUnderXscreensaver("--root --mode 13 --intro off --fields 3 --border on --border-colour 4",
                       defaultConfigFile());
}

// The pluvaro.cfg in the folder of the running saver's private copy (below `temporary`), once
// there is one.
std::optional<std::string> privateSettingsFile(const std::filesystem::path& temporary) {
  std::optional<std::string> bytes;
  eventually([&] {
    for (const auto& folder : std::filesystem::directory_iterator(temporary)) {
      const std::filesystem::path file = folder.path() / "pluvaro.cfg";
      std::error_code missing;
      if (std::filesystem::file_size(file, missing) == 27) {
        bytes = readFileBytes(file);
      }
    }
    return bytes.has_value();
  });
  return bytes;
}

// xscreensaver's settings dialog, logging what it does, with pluvaro-saver.xml from the source
// tree as the only file in its folder of saver descriptions: the folder `config`, which this
// makes, bound over the dialog's own in a mount namespace of its own.
std::vector<std::string> settingsDialogCommand(const std::filesystem::path& config) {
  std::filesystem::create_directories(config);
  std::filesystem::copy_file(PLUVARO_SOURCE_DIR "/packaging/saver/pluvaro-saver.xml",
                             config / "pluvaro-saver.xml");
  std::vector<std::string> command{"unshare", "--mount"};
  if (geteuid() != 0) command.push_back("--map-root-user");
  const char* script =
      "mount --bind \"$1\" /usr/share/xscreensaver/config && exec xscreensaver-settings --debug";
  command.insert(command.end(), {"sh", "-c", script, "sh", config.string()});
  return command;
}

// The settings that pluvaro-saver draws with when run in a window of its own with `arguments`
// (an entry's words after the program) over the pluvaro.cfg in `configHome`/pluvaro: the private
// copy it makes, once it has made it. Its messages go to scratch/saver.log.
std::optional<std::string> settingsOfSaver(const XvfbDisplay& display,
                                           const std::filesystem::path& scratch,
                                           const std::string& arguments,
                                           const std::filesystem::path& configHome) {
  const std::filesystem::path temporary = scratch / "saver-tmp";
  std::filesystem::create_directories(temporary);
  ChildOptions options;
  options.setEnvironment = {display.environment(), "XDG_CONFIG_HOME=" + configHome.string(),
                            "TMPDIR=" + temporary.string(), leakCheckOfOwnCode()};
  options.unsetEnvironment = {"XSCREENSAVER_WINDOW"};
  options.standardError = scratch / "saver.log";
  std::vector<std::string> command{PLUVARO_SAVER_PATH, "--window"};
  std::istringstream words(arguments);
  for (std::string word; words >> word;) command.push_back(word);
  ChildProcess saver(command, options);
  return privateSettingsFile(temporary);
}

// xscreensaver's settings dialog reads pluvaro-saver.xml without a warning, and rebuilds from it
// the command of an entry that sets every option, each one to the value the settings form
// defaults to where it has one: each matched a control of the dialog and is passed on, so that
// the saver, run as the dialog would run it over a pluvaro.cfg of 5 fields, draws 1.
TEST(SaverDaemonTest, XscreensaverSettingsReadsPluvaroXmlAndPassesOnEveryChoice) {
  XvfbDisplay display;
  TempDir scratch;
  const std::string options =
      "--root --speed 4 --mode 9 --fields 1 --grain 2 --delay 0 --border on --border-colour 1 "
      "--intro off";
  writeFileBytes(
      scratch / ".xscreensaver",
      "mode: one\nselected: 0\nprograms: \"Pluvaro\" pluvaro-saver " + options + " \\n\n");
  ChildOptions child;
  child.setEnvironment = {display.environment(), "HOME=" + scratch.path().string(),
                          leakCheckOfOwnCode()};
  child.standardError = scratch / "settings.log";
  ChildProcess settings(settingsDialogCommand(scratch / "config"), child);
  // The dialog's command, rebuilt from its controls, in their order: the first preview it
  // schedules after reading pluvaro-saver.xml. (It schedules the entry's command as it stands
  // before it reads the file, and again later.)
  const std::string rebuilt = "pluvaro-saver " + options;
  const std::string preview = "scheduling preview \"";
  std::string firstAfterReading;
  const auto rebuiltAfterReading = [&] {
    const std::string log = readFileBytes(scratch / "settings.log");
    const std::size_t reading =
        log.find("reading /usr/share/xscreensaver/config/pluvaro-saver.xml");
    const std::size_t scheduled = log.find(preview, reading);
    if (reading == std::string::npos || scheduled == std::string::npos) return false;
    const std::size_t command = scheduled + preview.size();
    firstAfterReading = log.substr(command, log.find('"', command) - command);
    return true;
  };
  ASSERT_TRUE(eventually(rebuiltAfterReading)) << readFileBytes(scratch / "settings.log");
  EXPECT_EQ(firstAfterReading, rebuilt) << readFileBytes(scratch / "settings.log");
  const std::string log = readFileBytes(scratch / "settings.log");
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

  // The saver with the dialog's options, over a file of 5 fields.
  const std::filesystem::path home = scratch / "saver";
  std::filesystem::create_directories(home / "pluvaro");
  writeFileBytes(home / "pluvaro" / "pluvaro.cfg", quietConfigFile(" 12", " 5"));
  const std::optional<std::string> used = settingsOfSaver(
      display, scratch.path(), firstAfterReading.substr(firstAfterReading.find(' ') + 1), home);
  ASSERT_TRUE(used) << readFileBytes(scratch / "saver.log");
  EXPECT_EQ(*used, configFile(" 9", " 1", " 2", " 0", "J", " 1", "N"));
  EXPECT_EQ(readFileBytes(home / "pluvaro" / "pluvaro.cfg"), quietConfigFile(" 12", " 5"));
}

// Whether `program` is in one of the folders of PATH.
bool installed(const std::string& program) {
  std::istringstream folders(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / program)) {
      return true;
    }
  }
  return false;
}

// The command of the entry "Pluvaro" in the `programs` list of a ~/.xscreensaver, its words
// joined by single spaces; empty when there is none.
std::string pluvaroEntry(const std::string& preferences) {
  const std::size_t name = preferences.find("\"Pluvaro\"");
  if (name == std::string::npos) return {};
  const std::size_t start = name + std::string("\"Pluvaro\"").size();
  std::istringstream words(preferences.substr(start, preferences.find("\\n", start) - start));
  std::string entry;
  for (std::string word; words >> word;) entry += (entry.empty() ? "" : " ") + word;
  return entry;
}

// The settings dialog driven as a user drives it, under the window manager openbox (without one
// the dialog's windows get no keyboard focus): with 5 fields in pluvaro.cfg and the entry
// `pluvaro-saver --root` selected, its Settings… dialog picks 1 from the fields menu; its
// Documentation button opens the saver's manual page; Save writes the entry with --fields 1 to
// ~/.xscreensaver, and the saver run by that entry draws 1 field while pluvaro.cfg keeps 5.
TEST(SaverDaemonTest, XscreensaverSettingsDialogChoosesOneFieldOverAFileOfFive) {
  for (const char* program : {"xscreensaver-settings", "openbox"}) {
    if (!installed(program)) {
      GTEST_SKIP() << program << " is not installed (scripts/setup-debian test installs it)";
    }
  }
  XvfbDisplay display(1280, 1024);
  TempDir scratch;
  const std::filesystem::path home = scratch / "home";
  const std::filesystem::path settingsFile = home / ".config" / "pluvaro" / "pluvaro.cfg";
  std::filesystem::create_directories(settingsFile.parent_path());
  writeFileBytes(settingsFile, quietConfigFile(" 13", " 5"));
  writeFileBytes(home / ".xscreensaver",
                 "mode: one\nselected: 0\nprograms: \"Pluvaro\" pluvaro-saver --root \\n\n");
  // The Documentation button runs xdg-open; this one notes what it was asked to open.
  const std::filesystem::path tools = scratch / "bin";
  std::filesystem::create_directories(tools);
  writeFileBytes(tools / "xdg-open",
                 "#!/bin/sh\necho \"$@\" >> \"" + (scratch / "opened").string() + "\"\n");
  std::filesystem::permissions(tools / "xdg-open", std::filesystem::perms(0755));

  ChildOptions manager;
  manager.setEnvironment = {display.environment(), "HOME=" + (scratch / "wm").string()};
  ChildProcess openbox({"openbox"}, manager);
  ASSERT_TRUE(eventually([&] {
    return display.run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
  }));

  ChildOptions child;
  child.setEnvironment = {display.environment(), "HOME=" + home.string(),
                          "PATH=" + tools.string() + ":/usr/bin:/bin", leakCheckOfOwnCode()};
  child.unsetEnvironment = {"XDG_CONFIG_HOME"};
  child.standardError = scratch / "settings.log";
  ChildProcess settings(settingsDialogCommand(scratch / "config"), child);
  const auto log = [&] { return readFileBytes(scratch / "settings.log"); };
  const auto logged = [&](const std::string& text) {
    return eventually([&] { return log().find(text) != std::string::npos; });
  };
  const auto xdotool = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return display.run(arguments);
  };

  // The main window, with Pluvaro chosen from the list once its description is read; Alt+S is
  // its Settings… button.
  std::string main;
  ASSERT_TRUE(eventually([&] {
    std::istringstream found(xdotool({"search", "--onlyvisible", "--name", "^XScreenSaver: "}));
    return static_cast<bool>(found >> main) &&
           log().find("config/pluvaro-saver.xml") != std::string::npos;
  })) << log();
  const auto active = [&] {
    std::istringstream window(xdotool({"getactivewindow"}));
    std::string id;
    window >> id;
    return id;
  };
  xdotool({"windowactivate", main});
  ASSERT_TRUE(eventually([&] { return active() == main; }));
  xdotool({"key", "--clearmodifiers", "alt+s"});
  std::string dialog;
  ASSERT_TRUE(eventually([&] {
    dialog = active();
    return !dialog.empty() && dialog != main &&
           log().find("settings page changed") != std::string::npos;
  })) << log();

  // The dialog opens with the focus on its first menu, the speed; two Tabs reach the fields,
  // whose next entry after "as in pluvaro.cfg" is 1.
  xdotool({"key", "--delay", "200", "Tab", "Tab", "Down"});
  ASSERT_TRUE(logged("scheduling preview \"pluvaro-saver --root --fields 1\"")) << log();

  xdotool({"key", "--clearmodifiers", "alt+d"});
  ASSERT_TRUE(logged("documentation button")) << log();
  EXPECT_TRUE(logged("man \"pluvaro-saver\"")) << log();
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(scratch / "opened"); }));
  EXPECT_EQ(readFileBytes(scratch / "opened"), "man:pluvaro-saver\n");

  // Save, the last of the buttons along the dialog's bottom edge, at its right.
  std::istringstream size(xdotool({"getwindowgeometry", "--shell", dialog}));
  int width = 0;
  int height = 0;
  for (std::string line; std::getline(size, line);) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
  }
  xdotool({"mousemove", "--window", dialog, std::to_string(width - 58), std::to_string(height - 20),
           "click", "1"});
  ASSERT_TRUE(logged("wrote " + (home / ".xscreensaver").string())) << log();
  const std::string entry = pluvaroEntry(readFileBytes(home / ".xscreensaver"));
  EXPECT_EQ(entry, "pluvaro-saver --root --fields 1") << readFileBytes(home / ".xscreensaver");

  const std::optional<std::string> used =
      settingsOfSaver(display, scratch.path(), entry.substr(entry.find(' ') + 1), home / ".config");
  ASSERT_TRUE(used) << readFileBytes(scratch / "saver.log");
  EXPECT_EQ(*used, quietConfigFile(" 13", " 1"));
  EXPECT_EQ(readFileBytes(settingsFile), quietConfigFile(" 13", " 5"));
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
