// Pluvaro as a screen saver of the X desktop (xscreensaver, xsecurelock, MATE): the same program
// drawn into the window the screen-saver system hands over, with the settings of the desktop
// entry's home, or a private copy of them with the settings options' values. SIGTERM and SIGINT end
// it; SIGUSR1 (xsecurelock's request to reset) does not.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/program.hpp"
#include "platform/devices/saver/saver_device.hpp"
#include "platform/devices/saver/settings_home.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "private_settings.hpp"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "pluvaro-saver: %s\n", why.c_str());
  return 1;
}

// HOME, or the home directory of the user's account when HOME is not set.
const char* homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* account = getpwuid(getuid());
  return account != nullptr ? account->pw_dir : nullptr;
}

}  // namespace

// An exception nothing here expects (out of memory) ends the program, as the runtime reports it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  // Before any thread starts, so that every thread inherits it.
  signal(SIGUSR1, SIG_IGN);
  // A closed standard error loses the messages, not the saver.
  signal(SIGPIPE, SIG_IGN);

  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const pluvaro::Result<pluvaro::SaverOptions> options =
      pluvaro::parseSaverOptions(arguments, std::getenv("XSCREENSAVER_WINDOW"));
  if (!options) {
    std::fprintf(stderr, "pluvaro-saver: %s\n%s", options.error().c_str(),
                 pluvaro::saverUsage().data());
    return 2;
  }
  if (options->help) {
    std::fputs(pluvaro::saverUsage().data(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts("pluvaro-saver " PLUVARO_VERSION);
    return 0;
  }

  const pluvaro::Result<std::filesystem::path> home =
      pluvaro::settingsHome(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
  if (!home) return fail(home.error());
  if (const pluvaro::Result<void> entered = pluvaro::enterSettingsHome(*home); !entered) {
    return fail(entered.error());
  }
  // Every way out of main from here on removes the private folder (the keeper sees to the rest).
  std::unique_ptr<pluvaro::PrivateSettings> privateSettings;
  if (!options->settings.empty()) {
    pluvaro::Result<std::unique_ptr<pluvaro::PrivateSettings>> entered =
        pluvaro::PrivateSettings::enter(options->settings);
    if (!entered) return fail(entered.error());
    privateSettings = std::move(*entered);
  }

  // Before the window, so that the stop signals are blocked in every thread.
  pluvaro::SystemWallClock clock;
  const auto window = pluvaro::SaverDevice::open(*options);
  if (!window) return fail(window.error());
  pluvaro::PacedHost host(**window, clock);
  host.startAt(options->speed);
  if (const std::optional<int> picture = pluvaro::pictureToBeginAt(options->begin)) {
    host.beginAtPicture(*picture);
    // Where the screen-saver systems keep what their savers tell (xscreensaver's log, say), so
    // that a picture the user liked can be had again.
    if (options->begin.kind == pluvaro::BeginChoice::Kind::Random) {
      std::fprintf(stderr, "pluvaro-saver: begins at picture %d (--begin %d shows it again)\n",
                   *picture, *picture);
    }
  }

  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro-saver");
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  return end.exitStatus;
}
