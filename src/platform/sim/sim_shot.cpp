#include "platform/shared/png/picture_scale.hpp"
#include "platform/shared/png/screen_picture.hpp"
#include "platform/sim/sim_host.hpp"
#include "services/message_text.hpp"

namespace pluvaro {

Result<void> SimHost::writeShot(const std::filesystem::path& file) const {
  const Result<void> written = writePalettePng(
      file, scaledPicture(pictureOf(link_->screen), shotScale_.factor, shotScale_.squarePixels));
  if (written) return {};
  // The message names the file, escaped as every argument repeated to the terminal.
  return Failure{"cannot write a screenshot: " + escapedForMessage(written.error())};
}

}  // namespace pluvaro
