#pragma once
// A minimal host for unit tests of the logic: every key poll and clock reading advances a
// virtual clock by a fixed cost, keys are queued by the test, every graphics mode (or none) can
// be shown, and nothing is presented.
#include <cstdint>
#include <optional>
#include <vector>

#include "services/host.hpp"

namespace pluvaro::testing {

class TestHost final : public Host {
 public:
  explicit TestHost(bool graphics = true) : graphics_(graphics) {}

  void attach(HostLink link) override { link_.emplace(link); }
  bool canShowMode(int) const override { return graphics_; }
  void beforeTimedOperation() override {
    micros += costMicros;
    link_->attention.store(true, std::memory_order_relaxed);
  }
  void service() override {}
  std::uint64_t timeOfDayMicros() override {
    return (startOfDayMicros + micros) % 86'400'000'000ULL;
  }
  std::uint64_t monotonicMicros() override { return startOfDayMicros + micros; }
  void idle() override {}
  void settingsOverwritten(const std::vector<int>& records) override {
    overwrittenRecords.push_back(records);
  }

  void type(KeyText key) { link_->keys.push(key); }

  std::uint64_t micros = 0;
  std::uint64_t costMicros = 1000;
  std::uint64_t startOfDayMicros = 12ULL * 3600 * 1'000'000;
  // What each save that replaced another program's changes told, in order.
  std::vector<std::vector<int>> overwrittenRecords;

 private:
  bool graphics_;
  std::optional<HostLink> link_;
};

}  // namespace pluvaro::testing
