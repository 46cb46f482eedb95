#include "platform/shared/png/screen_picture.hpp"
#include "platform/sim/sim_host.hpp"

namespace pluvaro {

Result<void> SimHost::writeShot(const std::filesystem::path& file) const {
  const Result<void> written = writePalettePng(file, pictureOf(link_->screen));
  if (written) return {};
  return Failure{"cannot write a screenshot: " + written.error()};  // the message names the file
}

}  // namespace pluvaro
