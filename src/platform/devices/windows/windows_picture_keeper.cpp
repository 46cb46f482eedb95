#include "platform/devices/windows/windows_picture_keeper.hpp"

#include <ctime>

#include "platform/shared/png/kept_picture.hpp"

namespace pluvaro {

std::string WindowsPictureKeeper::keepPicture(const Screen& screen) {
  return keptPictureMessage(
      pluvaro::keepPicture(screen, picturesFolder(), keptPictureStem(std::time(nullptr))));
}

std::string WindowsPictureKeeper::keepRecipe(const Screen& screen, const SessionRecipe&) {
  return keepPicture(screen) + " (no recipe on Windows)";
}

}  // namespace pluvaro
