#pragma once
// The base of every host on real hardware (the window, the terminal, and hosts to come): the
// program runs on an emulated PC of a set speed (see EmulatedPc), and the host's own work, its
// input and the presentation of the screen, happens at the frame boundaries of that PC, on the
// logic's thread, from service(). A frame is presented only when the screen changed (or the
// host asks for a redraw), at most once per frame period, and not while the host cannot be seen.
//
// At a set speed every key poll and clock reading raises attention, exactly as on the simulated
// PC, so that the timer event is delivered at the same step as there; service() returns at once
// between frame boundaries.
//
// The session is recorded as it goes (SessionRecord): the keys typed, each stamped with the
// emulated moment of the poll that receives it, the changes of speed and the jumps of the clock,
// so that a host can write the recipe of its screen, which pluvaro-sim draws again exactly.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/pacing/emulated_pc.hpp"
#include "platform/shared/pacing/session_record.hpp"
#include "services/host.hpp"
#include "services/keys.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

class PacedHost : public Host {
 public:
  // `wall` may be a member of the derived host: it is first used by attach().
  PacedHost(WallClock& wall, std::uint64_t framePeriodNanos);

  void attach(HostLink link) override;
  void beforeTimedOperation() final {
    const bool boundary = pc_.charge();
    frameDue_ = frameDue_ || boundary;
    if (boundary || everyChargeAttends_) attention_->store(true, std::memory_order_relaxed);
  }
  void service() final;
  std::uint64_t timeOfDayMicros() final;
  std::uint64_t monotonicMicros() final;
  void idle() final;
  // A failed save of the settings (or read of them) is told at the next frame boundary.
  void failureSkipped(ErrorCode code, const std::string& detail) final;

  PcSpeed speed() const { return pc_.speed(); }
  // The speed as the host shows it: "1 pass/ms", or with the speed reached when the PC falls
  // behind, "64 pass/ms (reached 23.4)"; "fastest".
  std::string speedStatus() const;

  // The settings file the program finds at the start, for the recipes of the screen.
  void setStartupSettings(StartupSettings settings) {
    record_.setStartupSettings(std::move(settings));
  }
  // The lines for standard error once the program has ended as `end` says and the host has let
  // go of the display: the settings that were not saved, a failed start in the user's words.
  std::vector<std::string> closingNotes(const ProgramEnd& end) const;

 protected:
  // The time of day on the host's own clock, in microseconds since local midnight; read once,
  // at the start, from which the emulated clock goes on.
  virtual std::uint64_t wallTimeOfDayMicros() = 0;
  // Ends the program in order (throws ProgramEnd) when the host was asked to stop.
  virtual void endIfStopRequested() {}
  // Reads the host's events; keys for the program go through typeKey.
  virtual void pumpInput() = 0;
  // Whether a presented frame could be seen at all (not hidden, not minimised).
  virtual bool visible() const { return true; }
  // Shows the screen; mode 10's blinking colour lit or off as `blinkLit` says.
  virtual void presentFrame(const Screen& screen, bool blinkLit) = 0;
  // Says `message` to the user for a few seconds, in the title or the status line.
  virtual void tell(const std::string& message) { (void)message; }
  // The speed (its status text) changed; `byUser` when a speed key changed it, otherwise the
  // speed reached changed (reported at most once a second).
  virtual void speedShown(const std::string& status, bool byUser) {
    (void)status;
    (void)byUser;
  }

  void typeKey(KeyText key) {  // a full queue drops the key (and the replay's queue the same)
    record_.keyTyped(key);
    link_->keys.push(key);
  }
  void slowerSpeed() { changeSpeed(pc_.speed().slower()); }
  void fasterSpeed() { changeSpeed(pc_.speed().faster()); }
  // The next frame boundary presents the screen even if it did not change.
  void requestRedraw() { redrawWanted_ = true; }
  void setFramePeriod(std::uint64_t framePeriodNanos) { pc_.setFramePeriod(framePeriodNanos); }
  const HostLink& link() const { return *link_; }
  bool attached() const { return link_.has_value(); }
  const EmulatedPc& emulatedPc() const { return pc_; }
  // The session up to the screen as it stands, from which pluvaro-sim draws that screen again;
  // called from pumpInput.
  SessionRecipe recipeOfScreen() const;

 private:
  void changeSpeed(PcSpeed speed);
  void presentWhenDue();
  void reportSpeedReached();

  WallClock& wall_;
  EmulatedPc pc_;
  SessionRecord record_;
  // The emulated moment of the key poll or clock reading whose frame boundary is served.
  std::uint64_t servedOperationNanos_ = 0;
  std::optional<HostLink> link_;
  std::atomic<bool>* attention_ = nullptr;
  bool everyChargeAttends_ = true;
  bool frameDue_ = true;
  std::uint64_t startOfDayMicros_ = 0;
  std::uint64_t presentedVersion_ = 0;
  bool redrawWanted_ = true;
  bool blinkLitShown_ = true;
  std::uint64_t lastPresentWall_ = 0;
  bool presentedOnce_ = false;
  std::string speedStatusShown_;
  std::uint64_t speedStatusWall_ = 0;
  // The first file failure since the last frame boundary (one save fails in all its writes),
  // to be told there; and the first of the whole run, for the end.
  std::optional<std::pair<ErrorCode, std::string>> failureToTell_;
  std::string firstFailureDetail_;
};

}  // namespace pluvaro
