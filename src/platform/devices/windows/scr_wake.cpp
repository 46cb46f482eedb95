/*
 * Remembers the first pointer position and whether the saver was active, and judges later events
 * by them.
 */
#include "platform/devices/windows/scr_wake.hpp"

#include <cstdlib>

namespace pluvaro {

bool ScrWake::mouseAt(int x, int y) {
  if (!placed_) {
    placed_ = true;
    x_ = x;
    y_ = y;
    return false;
  }
  // From (100, 100), (104, 96) is tolerated and (105, 100) is not.
  return std::abs(x - x_) > toleratedPixels || std::abs(y - y_) > toleratedPixels;
}

bool ScrWake::activeProgram(bool active) {
  if (active) beenActive_ = true;
  return !active && beenActive_;
}

}  // namespace pluvaro
