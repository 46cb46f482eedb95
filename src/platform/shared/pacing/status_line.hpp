#pragma once
// What the hosts show as their status: "Pluvaro — " and the emulated PC's speed, or for two
// seconds a message that says what a host key did ("saved pluvaro-20261225-181500.png").
#include <cstdint>
#include <string>

#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class StatusLine {
 public:
  static constexpr std::uint64_t messageNanos = 2'000'000'000;

  void setSpeed(std::string speedText) { speed_ = std::move(speedText); }
  // Shows `message` from `nowNanos` for two seconds, or as long as `forNanos` says.
  void tell(std::string message, std::uint64_t nowNanos, std::uint64_t forNanos = messageNanos);
  // Ends a message whose time is up; true when one ended.
  bool expire(std::uint64_t nowNanos);
  HostStatus shown() const;

 private:
  std::string speed_;
  std::string message_;
  std::uint64_t messageEnds_ = 0;
};

}  // namespace pluvaro
