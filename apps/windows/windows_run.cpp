/*
 * Prepares the host completely before the program starts, because the run returns only at the
 * program's end, which then supplies both the messages and the exit status.
 */
#include "windows_run.hpp"

#include <string>

#include "config/config_file_name.hpp"
#include "control/program.hpp"
#include "platform/devices/windows/windows_picture_keeper.hpp"
#include "platform/shared/os/settings_capture.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "windows_report.hpp"

namespace pluvaro {

int runOnWindows(WindowsDevice& device, const char* executable, bool messageBox,
                 std::optional<int> beginAtPicture, PcSpeed speed) {
  SystemWallClock clock;
  // Declared before the host, which gets its address, so it is destroyed after the host.
  WindowsPictureKeeper keeper;
  PacedHost host(device, clock, &keeper);
  // The settings file as the program is about to read it, for the recipes of its pictures.
  host.setStartupSettings(captureStartupSettings(configFileName));
  host.startAt(speed);
  // Tests whether a number was given, not its value: a 0 would be passed on too.
  if (beginAtPicture) host.beginAtPicture(*beginAtPicture);
  const ProgramEnd end = runFreshProgram(host, executable);
  if (!end.report.empty()) reportToUser(executable, end.report, messageBox);
  // Runs even when the report is empty.
  for (const std::string& note : host.closingNotes(end)) reportToUser(executable, note, false);
  return end.exitStatus;
}

}  // namespace pluvaro
