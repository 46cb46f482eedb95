#include "platform/shared/movie/movie_frames.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace pluvaro {
namespace {

std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_SPEED) !=
      Z_OK) {
    throw std::runtime_error("cannot compress a film frame");
  }
  out.resize(size);
  out.shrink_to_fit();
  return out;
}

}  // namespace

void MovieFrames::add(const PalettePicture& picture) {
  Stored stored;
  stored.width = picture.width;
  stored.height = picture.height;
  stored.paletteSize = picture.paletteSize;
  if (frames_.empty() || picture.palette != last_.palette) stored.palette = picture.palette;
  stored.fromPrevious =
      !frames_.empty() && picture.width == last_.width && picture.height == last_.height;
  if (stored.fromPrevious) {
    std::vector<std::uint8_t> difference(picture.indices.size());
    std::transform(picture.indices.begin(), picture.indices.end(), last_.indices.begin(),
                   difference.begin(), [](std::uint8_t a, std::uint8_t b) { return a ^ b; });
    stored.compressed = compressed(difference);
  } else {
    stored.compressed = compressed(picture.indices);
  }
  storedBytes_ += stored.compressed.size() + (stored.palette ? sizeof(Palette) : 0) + sizeof stored;
  frames_.push_back(std::move(stored));
  last_ = picture;
  largest_.width = std::max(largest_.width, picture.width);
  largest_.height = std::max(largest_.height, picture.height);
}

const PalettePicture& MovieFrames::Reader::next() {
  const Stored& stored = frames_.frames_.at(next_++);
  PalettePicture& picture = picture_;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(stored.width) * stored.height);
  uLongf size = static_cast<uLongf>(indices.size());
  if (uncompress(indices.data(), &size, stored.compressed.data(),
                 static_cast<uLong>(stored.compressed.size())) != Z_OK ||
      size != indices.size()) {
    throw std::runtime_error("a kept film frame is damaged");
  }
  if (stored.fromPrevious) {
    std::transform(indices.begin(), indices.end(), picture.indices.begin(), indices.begin(),
                   [](std::uint8_t a, std::uint8_t b) { return a ^ b; });
  }
  picture.width = stored.width;
  picture.height = stored.height;
  picture.paletteSize = stored.paletteSize;
  if (stored.palette) picture.palette = *stored.palette;
  picture.indices = std::move(indices);
  return picture;
}

}  // namespace pluvaro
