// Pluvaro in a web page: the program on the page's device under the paced host. When it ends,
// the page shows its last screen and offers to start it again. A page whose address holds a
// replay link plays that session again, on its settings, up to its picture.

#include <optional>
#include <string>
#include <utility>

#include "control/program.hpp"
#include "platform/devices/web/web_device.hpp"
#include "platform/devices/web/web_page.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/recipe/replay_link.hpp"

int main() {
  std::optional<pluvaro::ReplayLink> replay;
  if (const std::string fragment = pluvaro::WebDevice::addressFragment(); !fragment.empty()) {
    pluvaro::Result<pluvaro::ReplayLink> link = pluvaro::readReplayFragment(fragment);
    if (!link) {
      const std::string report = "pluvaro: the replay link cannot be played: " + link.error();
      pluvaro_program_ended(2, report.c_str());
      return 2;
    }
    replay = std::move(*link);
  }
  pluvaro::BrowserClock clock;
  pluvaro::WebDevice page(
      clock, replay ? std::optional<pluvaro::ReplayedSettings>({replay->settings}) : std::nullopt);
  pluvaro::PacedHost host(page, clock, &page.keeper());
  host.setStartupSettings(page.startupSettings());
  if (replay) host.replay(pluvaro::SessionReplay(replay->session, replay->endNanos));
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  // The replay ends the program at its picture; the program may have ended before (Esc).
  if (replay && host.emulatedPc().nowNanos() >= replay->endNanos) pluvaro_replay_reached();
  pluvaro_program_ended(end.exitStatus, end.report.c_str());
  return end.exitStatus;
}
