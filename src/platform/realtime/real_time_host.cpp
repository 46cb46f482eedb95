#include "platform/realtime/real_time_host.hpp"

#include <ctime>

#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// How often the logic is made to call service(): input is pumped and frames are presented at
// this pace at the latest.
constexpr std::chrono::microseconds tickPeriod{2000};
// One pass of a waiting loop sleeps this long, so that waiting costs next to no CPU.
constexpr std::chrono::microseconds idleSleep{1000};

constexpr std::uint64_t microsPerDay = 86'400'000'000ULL;

}  // namespace

RealTimeHost::RealTimeHost() = default;

RealTimeHost::~RealTimeHost() {
  stopTicking();
}

void RealTimeHost::attach(HostLink link) {
  link_.emplace(link);
  ticker_ = std::jthread([this, &attention = link.attention](std::stop_token stop) {
    while (!stop.stop_requested()) {
      stopSignals_.waitFor(tickPeriod);
      attention.store(true, std::memory_order_relaxed);
    }
  });
}

void RealTimeHost::stopTicking() {
  ticker_.request_stop();
  if (ticker_.joinable()) ticker_.join();
}

void RealTimeHost::endIfStopRequested() const {
  if (stopSignals_.requested()) throw ProgramEnd{0, ""};
}

std::uint64_t RealTimeHost::timeOfDayMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) stays within the day.
  const auto seconds = static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60) +
                       static_cast<std::uint64_t>(local.tm_sec);
  const std::uint64_t micros =
      seconds * 1'000'000u + static_cast<std::uint64_t>(now.tv_nsec / 1000);
  return micros < microsPerDay ? micros : microsPerDay - 1;
}

std::uint64_t RealTimeHost::monotonicMicros() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void RealTimeHost::idle() {
  std::this_thread::sleep_for(idleSleep);
}

}  // namespace pluvaro
