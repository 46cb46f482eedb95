#include "platform/shared/pacing/paced_host.hpp"

#include <filesystem>
#include <system_error>

#include "platform/shared/pacing/settings_notes.hpp"
#include "services/clock_units.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

// Mode 10's colour 2 is lit and dark by turns, each for 16 frames of a 60 Hz display, as the
// EGA's blink.
constexpr std::uint64_t blinkPhaseNanos = 266'666'667;
// The fastest step's waiting loops sleep this long per pass, so that waiting costs no CPU.
constexpr std::uint64_t idleSleepNanos = 1'000'000;
// A falling-behind speed is shown when less than this share of the set speed is reached.
constexpr double behindShare = 0.9;

}  // namespace

PacedHost::PacedHost(WallClock& wall, std::uint64_t framePeriodNanos)
    : wall_(wall), pc_(wall, framePeriodNanos) {}

void PacedHost::attach(HostLink link) {
  link_.emplace(link);
  attention_ = &link.attention;
  // Whole hundredths, as the clock shows them and as a --start time can give them.
  startOfDayMicros_ = wallTimeOfDayMicros() / 10'000 * 10'000;
  pc_.start();
  record_.start(startOfDayMicros_, pc_.costNanos());
  everyChargeAttends_ = !pc_.speed().fastest();
  speedStatusWall_ = wall_.nowNanos();
}

std::uint64_t PacedHost::monotonicMicros() {
  return startOfDayMicros_ + pc_.nowNanos() / 1000;
}

std::uint64_t PacedHost::timeOfDayMicros() {
  return monotonicMicros() % microsPerDay;
}

void PacedHost::idle() {
  if (!pc_.speed().fastest()) return;  // the pacing sleeps at the frame boundaries
  wall_.sleepForNanos(idleSleepNanos);
  pc_.boundaryAtNextCharge();
}

void PacedHost::service() {
  if (!frameDue_) return;
  frameDue_ = false;
  servedOperationNanos_ = pc_.nowNanos();
  if (const std::optional<ClockJump> jump = pc_.pace()) record_.jumped(*jump);
  endIfStopRequested();
  pumpInput();
  // The keys typed now are received by the next poll, which first pays the cost now in force.
  record_.stampKeys(pc_.nowNanos() + pc_.costNanos());
  presentWhenDue();
  reportSpeedReached();
  if (failureToTell_) {
    tell(settingsFailureStatus(failureToTell_->first, failureToTell_->second));
    failureToTell_.reset();
  }
}

void PacedHost::failureSkipped(ErrorCode code, const std::string& detail) {
  if (!isFileFailure(code) || failureToTell_) return;
  failureToTell_.emplace(code, detail);
  if (firstFailureDetail_.empty()) firstFailureDetail_ = detail;
}

std::vector<std::string> PacedHost::closingNotes(const ProgramEnd& end) const {
  std::vector<std::string> notes;
  if (!firstFailureDetail_.empty())
    notes.push_back(settingsFailureLine("pluvaro", firstFailureDetail_));
  std::error_code failed;
  const std::filesystem::path directory = std::filesystem::current_path(failed);
  std::string explained = failedStartExplanation(
      end, record_.startupSettings(), failed ? "the current folder" : directory.string());
  if (!explained.empty()) notes.push_back(std::move(explained));
  return notes;
}

void PacedHost::changeSpeed(PcSpeed speed) {
  if (speed == pc_.speed()) return;
  if (pc_.speed().fastest()) record_.settleFastest(pc_.nowNanos(), pc_.chargesAtFastest());
  pc_.setSpeed(speed);
  record_.costChanged({pc_.nowNanos(), speed.costNanos()});
  everyChargeAttends_ = !speed.fastest();
  speedStatusShown_ = speedStatus();
  speedStatusWall_ = wall_.nowNanos();
  speedShown(speedStatusShown_, true);
}

SessionRecipe PacedHost::recipeOfScreen() const {
  SessionRecipe recipe{record_, servedOperationNanos_, 0, true, false};
  if (pc_.speed().fastest()) recipe.record.settleFastest(pc_.nowNanos(), pc_.chargesAtFastest());
  const std::vector<CostChange>& changes = recipe.record.costChanges();
  const std::uint64_t cost =
      changes.empty() ? recipe.record.startCostNanos() : changes.back().costNanos;
  recipe.untilNanos = recipe.shotAtNanos + cost;
  // Keys typed in this pump before the picture was asked for are received by the next poll,
  // after the picture, where the replay stops.
  recipe.record.stampKeys(recipe.untilNanos);
  int shown = 0;
  for (int mode = 7; mode <= 13; ++mode) shown += canShowMode(mode) ? 1 : 0;
  recipe.graphics = shown == 7;
  recipe.someGraphicsOnly = shown > 0 && shown < 7;
  return recipe;
}

std::string PacedHost::speedStatus() const {
  const PcSpeed speed = pc_.speed();
  const double reached = pc_.reachedPassesPerMillisecond();
  const double set = speed.fastest() ? 0 : 1e6 / static_cast<double>(speed.costNanos());
  if (speed.fastest() || reached <= 0 || reached >= set * behindShare) return speed.text();
  return speed.text() + " (reached " + passesPerMillisecondText(reached) + ")";
}

void PacedHost::reportSpeedReached() {
  const std::uint64_t now = wall_.nowNanos();
  if (now - speedStatusWall_ < nanosPerSecond) return;
  speedStatusWall_ = now;
  std::string status = speedStatus();
  if (status == speedStatusShown_) return;
  speedStatusShown_ = std::move(status);
  speedShown(speedStatusShown_, false);
}

void PacedHost::presentWhenDue() {
  if (!visible()) return;
  const Screen& screen = link_->screen;
  const std::uint64_t now = wall_.nowNanos();
  const bool blinkLit = !screen.hasBlinkingColour() || (now / blinkPhaseNanos) % 2 == 0;
  const bool blinkToggled = screen.hasBlinkingColour() && blinkLit != blinkLitShown_;
  if (screen.version() == presentedVersion_ && !redrawWanted_ && !blinkToggled) return;
  // At most once per frame period. A paced PC's boundaries fall about one frame apart, so one
  // that comes a little early still presents rather than skipping every other frame.
  const std::uint64_t frame = pc_.framePeriodNanos();
  const std::uint64_t earliest = pc_.speed().fastest() ? frame : frame * 3 / 4;
  if (presentedOnce_ && now - lastPresentWall_ < earliest) return;
  presentedVersion_ = screen.version();
  redrawWanted_ = false;
  blinkLitShown_ = blinkLit;
  lastPresentWall_ = now;
  presentedOnce_ = true;
  presentFrame(screen, blinkLit);
}

}  // namespace pluvaro
