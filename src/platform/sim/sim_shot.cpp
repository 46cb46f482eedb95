#include "platform/shared/png/screen_picture.hpp"
#include "platform/sim/sim_host.hpp"

namespace pluvaro {

std::optional<std::string> SimHost::writeShot(const std::filesystem::path& file) const {
  const PngStatus status = writePalettePng(file, pictureOf(link_->screen));
  if (status.ok) return std::nullopt;
  return "cannot write a screenshot: " + status.message;  // the message names the file
}

}  // namespace pluvaro
