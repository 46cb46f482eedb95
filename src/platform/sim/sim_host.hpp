#pragma once
// The simulated PC: a host whose time is virtual and whose keys and screenshots follow a script,
// so that a run is the same on every machine and its pictures can be compared to the last pixel.
//
// Virtual time counts whole nanoseconds from the start of the run (the costs of the faster
// emulated PCs are fractions of a microsecond); the clocks the program reads show it in whole
// microseconds. It moves only when the logic polls a key or reads the clock: each of those first
// spends the cost in force. At every such advance, in this order, the cost changes that are due
// take effect (so the advance already costs the new cost), the scripted keys that are due enter
// the key queue, the screenshots that are due are written, and the run stops once the stop time
// is reached; only then does the poll or reading do its work at the new time.
//
// A clock jump moves the virtual time forward at the step boundary right after the advance that
// reaches its moment, before the timer event is checked there: as a real host's clock moves when
// its machine fell too far behind the wall clock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/shared/session/session_cursor.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "platform/shared/session/sim_script.hpp"
#include "services/clock_units.hpp"
#include "services/host.hpp"
#include "services/result.hpp"

namespace pluvaro {

// Takes pictures of the screen at moments of its own choosing: a film's frames.
class ScreenTaker {
 public:
  virtual ~ScreenTaker() = default;
  // The virtual time at which the next picture is due; UINT64_MAX when none is.
  virtual std::uint64_t nextDueNanos() const = 0;
  // The screen at `nowNanos`, the first advance that reaches nextDueNanos().
  virtual void capture(const Screen& screen, std::uint64_t nowNanos) = 0;
};

// Tells whether the run is to end before its time (the user stopped pluvaro-sim by a signal).
class StopCheck {
 public:
  virtual ~StopCheck() = default;
  virtual bool stopRequested() = 0;
};

class SimHost final : public Host {
 public:
  // `taker`, when given, takes its pictures at the same point of each advance as the
  // screenshots, after them. `stop`, when given, is asked every stopCheckAdvances advances
  // (often enough for a stop to be seen within milliseconds, seldom enough to cost nothing) and
  // ends the run, as a program end of status 0, when it says so.
  explicit SimHost(SimScript script, ScreenTaker* taker = nullptr, StopCheck* stop = nullptr,
                   PictureScale shotScale = {});
  static constexpr std::uint64_t stopCheckAdvances = 4096;

  void attach(HostLink link) override { link_.emplace(link); }
  bool canShowMode(int mode) const override { return mode == 0 || graphics_; }
  void beforeTimedOperation() override;
  // Makes the clock jumps that are due.
  void service() override;
  std::uint64_t timeOfDayMicros() override { return monotonicMicros() % microsPerDay; }
  std::uint64_t monotonicMicros() override { return startOfDayMicros_ + nowNanos_ / 1000; }
  void idle() override {}
  // Keeps the first file failure that the program skipped (a save that was not written).
  void failureSkipped(ErrorCode code, const std::string& detail) override;

  // The detail of the first file failure the program skipped; empty when there was none.
  const std::string& firstSkippedFileFailure() const { return firstSkippedFileFailure_; }

  // Virtual nanoseconds since the start of the run.
  std::uint64_t nowNanos() const { return nowNanos_; }
  // The screenshots whose time the run never reached, in time order.
  std::span<const ScheduledShot> shotsNotReached() const {
    return std::span(shots_).subspan(shotsWritten_);
  }
  // Writes the screen as it stands to `file` as a palette PNG, enlarged by the shots' scale.
  Result<void> writeShot(const std::filesystem::path& file) const;

 private:
  std::uint64_t startOfDayMicros_;
  std::uint64_t costNanos_;
  std::uint64_t stopNanos_;
  bool graphics_;
  SessionCursor due_;                 // the keys, cost changes and clock jumps
  std::vector<ScheduledShot> shots_;  // sorted by time, stable
  std::size_t shotsWritten_ = 0;
  std::uint64_t nowNanos_ = 0;
  ScreenTaker* taker_;
  std::uint64_t takerDueNanos_;  // the taker's next moment, kept for the cheap test of each advance
  StopCheck* stop_;
  PictureScale shotScale_;
  std::uint64_t advances_ = 0;
  std::optional<HostLink> link_;
  std::string firstSkippedFileFailure_;
};

}  // namespace pluvaro
