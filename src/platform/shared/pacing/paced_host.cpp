#include "platform/shared/pacing/paced_host.hpp"

#include <limits>

#include "platform/shared/pacing/presentation.hpp"
#include "services/clock_units.hpp"
#include "services/screen.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// Mode 10's colour 2 is lit and dark by turns, each for 16 frames of a 60 Hz display, as the
// EGA's blink.
constexpr std::uint64_t blinkPhaseNanos = 266'666'667;
// The fastest step's waiting loops sleep this long per pass, so that waiting costs no CPU.
constexpr std::uint64_t idleSleepNanos = 1'000'000;
// A falling-behind speed is shown when less than this share of the set speed is reached.
constexpr double behindShare = 0.9;
// The unseen run's frame boundaries, at which it types the title screen's key, this far apart in
// emulated time on every device; and how often it looks in at the device on the wall clock.
constexpr std::uint64_t unseenBoundaryNanos = 100'000'000;
constexpr std::uint64_t unseenPumpNanos = 20'000'000;
// How long the status tells the picture a session began at.
constexpr std::uint64_t beganAtPictureNanos = 10 * nanosPerSecond;

}  // namespace

PacedHost::PacedHost(HostDevice& device, WallClock& wall, PictureKeeper* keeper)
    : device_(device),
      wall_(wall),
      keeper_(keeper),
      facts_(device.facts()),
      pc_(wall, facts_.framePeriodNanos),
      typesStillScreenKey_(!facts_.keyboard) {
  status_.setSpeed(speedStatus());
  showStatus();
}

void PacedHost::startAt(PcSpeed speed) {
  pc_.setSpeed(speed);
  everyChargeAttends_ = !speed.fastest();
  status_.setSpeed(speedStatus());
  showStatus();
}

void PacedHost::replay(SessionReplay replay) {
  pc_.setCostNanos(replay.startCostNanos());
  pc_.setDropsDebt(false);
  everyChargeAttends_ = true;
  replay_.emplace(std::move(replay));
  status_.setSpeed(speedStatus());
  showStatus();
}

void PacedHost::beginAtPicture(int picture) {
  UnseenRun run;
  run.picture = picture;
  run.shownSpeed = pc_.speed();
  if (pc_.speed().fastest()) pc_.setSpeed(PcSpeed{});
  pc_.setFramePeriod(unseenBoundaryNanos);
  typesStillScreenKey_ = true;
  record_.setBeganAtPicture(picture);
  unseen_.emplace(std::move(run));
  // Told while the unseen run lasts (the later pictures take a while).
  status_.tell("drawing up to picture " + std::to_string(picture) + " unseen", wall_.nowNanos(),
               std::numeric_limits<std::uint64_t>::max() - wall_.nowNanos());
  showStatus();
}

void PacedHost::timerArmed(TimerAction action) {
  if (action != TimerAction::PeriodicRestart) return;
  // The title screen comes only before the first picture: its key would only cost a poll later.
  typesStillScreenKey_ = false;
  if (!unseen_ || unseen_->versionAtRestart) return;
  if (++unseen_->restartsArmed < unseen_->picture) return;
  unseen_->versionAtRestart = link_->screen.version();
}

void PacedHost::attach(HostLink link) {
  link_.emplace(link);
  attention_ = &link.attention;
  // Whole hundredths, as the clock shows them and as a --start time can give them.
  startOfDayMicros_ =
      replay_ ? replay_->startOfDayMicros() : wall_.timeOfDayMicros() / 10'000 * 10'000;
  pc_.start();
  record_.start(startOfDayMicros_, pc_.costNanos());
  everyChargeAttends_ = !pc_.speed().fastest();
  speedStatusWall_ = wall_.nowNanos();
  if (std::optional<std::string> status =
          SettingsFileNews::statusAtStart(record_.startupSettings())) {
    status_.tell(std::move(*status), wall_.nowNanos(), unusableSettingsShownNanos);
    showStatus();
  }
}

void PacedHost::detach() {
  if (!link_) return;
  device_.finish(link_->screen, frameNow(true));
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
  if (unseen_ && !serveUnseen()) return;
  if (!frameDue_) return;
  frameDue_ = false;
  servedOperationNanos_ = pc_.nowNanos();
  if (const std::optional<ClockJump> jump = pc_.pace()) record_.addJump(*jump);
  if (wall_.stopRequested()) throw ProgramEnd{0, ""};
  if (replay_) replayDue();
  handle(device_.pump());
  if (typesStillScreenKey_) typeForStillScreen();
  if (status_.expire(wall_.nowNanos())) showStatus();
  // The keys typed now are received by the next poll, which first pays the cost now in force.
  record_.stampKeys(pc_.nowNanos() + pc_.costNanos());
  presentWhenDue();
  reportSpeedReached();
  for (std::string& status : settingsNews_.collectDue()) tell(std::move(status));
  if (replay_) pc_.boundaryBy(replay_->nextBoundaryNanos(pc_.costNanos()));
}

bool PacedHost::serveUnseen() {
  UnseenRun& run = *unseen_;
  if (run.versionAtRestart && link_->screen.version() != *run.versionAtRestart) {
    beginShowing();
    return true;
  }
  if (!frameDue_) return false;
  frameDue_ = false;
  pc_.passUnpaced();
  const std::uint64_t wallNow = wall_.nowNanos();
  if (wallNow - run.lastPumpWall >= unseenPumpNanos) {
    run.lastPumpWall = wallNow;
    if (wall_.stopRequested()) throw ProgramEnd{0, ""};
    const DeviceInput input = device_.pump();
    if (input.gone) throw ProgramEnd{0, ""};
    run.held.add(input);
  }
  if (typesStillScreenKey_) typeForStillScreen();
  record_.stampKeys(pc_.nowNanos() + pc_.costNanos());
  return false;
}

void PacedHost::beginShowing() {
  const DeviceInput held = std::move(unseen_->held);
  const PcSpeed shownSpeed = unseen_->shownSpeed;
  const int picture = unseen_->picture;
  unseen_.reset();
  pc_.setFramePeriod(facts_.framePeriodNanos);
  pc_.meetWallClock();
  changeSpeed(shownSpeed);
  const std::string number = std::to_string(picture);
  status_.tell("picture " + number + " (--begin " + number + ")", wall_.nowNanos(),
               beganAtPictureNanos);
  showStatus();
  frameDue_ = true;
  handle(held);
}

void PacedHost::replayDue() {
  while (const std::optional<ClockJump> jump = replay_->nextJumpDue(pc_.nowNanos())) {
    record_.addJump({pc_.nowNanos(), jump->byNanos});
    pc_.jumpBy(jump->byNanos);
  }
  // The device shows the screen as it stands, the replay's last picture, as the run ends.
  if (replay_->ended(pc_.nowNanos())) throw ProgramEnd{0, ""};
  if (const std::optional<std::uint64_t> cost = replay_->costDue(pc_.nowNanos())) setCost(*cost);
  for (const TimedKey& key : replay_->keysDue(pc_.nowNanos() + pc_.costNanos())) typeKey(key.key);
}

void PacedHost::handle(const DeviceInput& input) {
  if (input.gone) throw ProgramEnd{0, ""};
  if (input.redraw || input.resized) redrawWanted_ = wholeWanted_ = true;
  for (const KeyText key : input.keys) typeKey(key);
  // After the keys typed with them, as their stamps are (the next poll receives the keys).
  for (const HostCommand command : input.commands) carryOut(command);
}

void PacedHost::typeKey(KeyText key) {
  record_.addKey(key);
  link_->keys.push(key);
}

void PacedHost::carryOut(HostCommand command) {
  switch (command) {
    case HostCommand::Slower:
      changeSpeed(pc_.speed().slower());
      return;
    case HostCommand::Faster:
      changeSpeed(pc_.speed().faster());
      return;
    case HostCommand::KeepPicture:
      if (keeper_ != nullptr) tell(keeper_->keepPicture(link_->screen));
      return;
    case HostCommand::KeepRecipe:
      if (keeper_ != nullptr) tell(keeper_->keepRecipe(link_->screen, recipeOfScreen()));
      return;
    case HostCommand::ToggleFullScreen:
      device_.toggleFullScreen();
      redrawWanted_ = true;
      return;
  }
}

void PacedHost::changeSpeed(PcSpeed speed) {
  if (speed == pc_.speed()) return;
  if (pc_.speed().fastest()) record_.settleFastest(pc_.nowNanos(), pc_.chargesAtFastest());
  pc_.setSpeed(speed);
  record_.addCostChange({pc_.nowNanos(), speed.costNanos()});
  everyChargeAttends_ = !speed.fastest();
  announceSpeed();
}

void PacedHost::setCost(std::uint64_t costNanos) {
  if (costNanos == pc_.costNanos()) return;
  if (pc_.speed().fastest()) record_.settleFastest(pc_.nowNanos(), pc_.chargesAtFastest());
  pc_.setCostNanos(costNanos);
  record_.addCostChange({pc_.nowNanos(), pc_.costNanos()});
  everyChargeAttends_ = true;
  announceSpeed();
}

void PacedHost::announceSpeed() {
  speedStatusShown_ = speedStatus();
  speedStatusWall_ = wall_.nowNanos();
  status_.setSpeed(speedStatusShown_);
  tell(speedStatusShown_);
}

void PacedHost::tell(std::string message) {
  status_.tell(std::move(message), wall_.nowNanos());
  showStatus();
}

void PacedHost::showStatus() {
  if (device_.showStatus(status_.shown())) redrawWanted_ = true;
}

void PacedHost::typeForStillScreen() {
  if (const std::optional<KeyText> key =
          stillScreenKey_.update(link_->screen.version(), pc_.nowNanos())) {
    typeKey(*key);
  }
}

SessionRecipe PacedHost::recipeOfScreen() const {
  SessionRecipe recipe{record_, servedOperationNanos_, 0, facts_.graphics};
  if (pc_.speed().fastest()) recipe.record.settleFastest(pc_.nowNanos(), pc_.chargesAtFastest());
  const std::vector<CostChange>& changes = recipe.record.events().costChanges;
  const std::uint64_t cost =
      changes.empty() ? recipe.record.startCostNanos() : changes.back().costNanos;
  recipe.untilNanos = recipe.shotAtNanos + cost;
  // Keys typed in this pump before the picture was asked for are received by the next poll,
  // after the picture, where the replay stops.
  recipe.record.stampKeys(recipe.untilNanos);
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
  status_.setSpeed(speedStatusShown_);
  showStatus();
}

Frame PacedHost::frameNow(bool blinkLit) const {
  return {blinkLit, wholeWanted_, pc_.nowNanos()};
}

void PacedHost::presentWhenDue() {
  const bool visible = device_.visible();
  // A device seen again shows its picture again, changed or not.
  if (visible && !wasVisible_) redrawWanted_ = true;
  wasVisible_ = visible;
  const Screen& screen = link_->screen;
  const std::uint64_t now = wall_.nowNanos();
  const bool blinkLit = !screen.hasBlinkingColour() || (now / blinkPhaseNanos) % 2 == 0;
  const PresentationFacts facts{
      .screenVersion = screen.version(),
      .presentedVersion = presentedVersion_,
      .presentedBefore = presentedOnce_,
      .blinkPhaseChanged = screen.hasBlinkingColour() && blinkLit != blinkLitShown_,
      .redrawAsked = redrawWanted_,
      .visible = visible,
      .nowNanos = now,
      .lastPresentedNanos = lastPresentWall_,
      .minimumIntervalNanos = minimumPresentInterval(pc_.framePeriodNanos(), pc_.speed().fastest(),
                                                     device_.minimumIntervalNanos(screen)),
  };
  if (!presentationDue(facts)) return;
  const Frame frame = frameNow(blinkLit);
  presentedVersion_ = screen.version();
  redrawWanted_ = false;
  wholeWanted_ = false;
  blinkLitShown_ = blinkLit;
  lastPresentWall_ = now;
  presentedOnce_ = true;
  if (device_.present(screen, frame)) redrawWanted_ = true;
}

}  // namespace pluvaro
