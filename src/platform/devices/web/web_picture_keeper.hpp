#pragma once
// Where the page keeps the pictures of Ctrl+F5 and Ctrl+F6: as the browser's downloads, named
// after the local time as the other hosts name their files. Ctrl+F6 downloads the recipe beside
// the picture, the script that draws the same screen again in pluvaro-sim, and offers the link
// that replays the session in the page itself.
#include <string>

#include "platform/devices/web/web_picture.hpp"
#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class WebPictureKeeper final : public PictureKeeper {
 public:
  explicit WebPictureKeeper(WebPicture& picture) : picture_(picture) {}

  // "saved pluvaro-YYYYMMDD-HHMMSS.png" (to the browser's downloads).
  std::string keepPicture(const Screen& screen) override;
  // "saved pluvaro-YYYYMMDD-HHMMSS.png and .sh" (saying when it is approximate), or the picture
  // alone and why there is no recipe.
  std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) override;

 private:
  WebPicture& picture_;
};

}  // namespace pluvaro
