/*
 * Turns a time into a file stem exact to the second, so two calls within one second agree.
 */
#include "platform/shared/picture/kept_picture_stem.hpp"

#include <array>

namespace pluvaro {

std::string keptPictureStem(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "pluvaro-%Y%m%d-%H%M%S", &local);
  return text.data();
}

}  // namespace pluvaro
