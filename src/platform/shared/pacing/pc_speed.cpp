#include "platform/shared/pacing/pc_speed.hpp"

#include <cstdio>

namespace pluvaro {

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
