#include "platform/shared/pacing/pc_speed.hpp"

#include <cstdio>

namespace pluvaro {
namespace {

// A step of the ladder as a multiple of the default: "1/8" ... "64", "fastest".
std::string multipleText(PcSpeed speed) {
  if (speed.fastest()) return "fastest";
  if (speed.step() < 0) return "1/" + std::to_string(1 << -speed.step());
  return std::to_string(1 << speed.step());
}

}  // namespace

std::optional<PcSpeed> PcSpeed::parse(std::string_view text) {
  for (int step = slowestStep; step <= fastestStep; ++step) {
    if (text == multipleText(atStep(step))) return atStep(step);
  }
  return std::nullopt;
}

std::string PcSpeed::text() const {
  if (fastest()) return "fastest";
  return passesPerMillisecondText(1'000'000.0 / static_cast<double>(costNanos())) + " pass/ms";
}

std::string passesPerMillisecondText(double passesPerMillisecond) {
  char text[32];
  // Three significant digits without trailing zeros (0.125, 1, 23.4); whole numbers from 1000
  // on, where %g would switch to an exponent.
  if (passesPerMillisecond >= 1000) {
    std::snprintf(text, sizeof text, "%.0f", passesPerMillisecond);
  } else {
    std::snprintf(text, sizeof text, "%.3g", passesPerMillisecond);
  }
  return text;
}

}  // namespace pluvaro
