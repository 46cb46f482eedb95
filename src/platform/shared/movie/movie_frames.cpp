/*
 * Stores each added picture compressed at the end of one file, with a record in memory of its
 * size, position and any changed palette. A Reader rebuilds the pictures from the first record on,
 * since most of the work is undoing differences against the picture it returned last. Readers and
 * add() share the file's position, so each successful read leaves it at the end for the next
 * write.
 */
#include "platform/shared/movie/movie_frames.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace pluvaro {
namespace {

std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& bytes) {
  // The worst-case size goes in as the room available; compress2 replaces it with the length used.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_SPEED) !=
      Z_OK) {
    throw std::runtime_error("cannot compress a film frame");
  }
  out.resize(size);
  return out;
}

// Reads errno, so it must be called straight after the failing file call.
std::runtime_error keepingFailed(const char* what) {
  return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

MovieFrames::MovieFrames(const std::filesystem::path& folder) {
  Result<OpenFile> file = openUnnamedFile(folder);
  if (!file) throw std::runtime_error("cannot keep the film's frames: " + file.error());
  file_ = std::move(*file);
}

void MovieFrames::add(const PalettePicture& picture) {
  Stored stored;
  stored.width = picture.width;
  stored.height = picture.height;
  stored.paletteSize = picture.paletteSize;
  if (frames_.empty() || picture.palette != last_.palette) stored.palette = picture.palette;
  // A change of size starts afresh with whole indices, as the exclusive or pairs pixels one to
  // one.
  stored.fromPrevious =
      !frames_.empty() && picture.width == last_.width && picture.height == last_.height;
  std::vector<std::uint8_t> bytes;
  if (stored.fromPrevious) {
    // Unchanged pixels become 0, and long runs of them compress well. A pixel going from 7 to 4 is
    // stored as 3, and 3 ^ 7 gives 4 back.
    std::vector<std::uint8_t> difference(picture.indices.size());
    std::transform(picture.indices.begin(), picture.indices.end(), last_.indices.begin(),
                   difference.begin(), [](std::uint8_t a, std::uint8_t b) { return a ^ b; });
    bytes = compressed(difference);
  } else {
    bytes = compressed(picture.indices);
  }
  // Appended at the end, where the last write left the file.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    throw keepingFailed("cannot keep a film frame");
  }
  // Taken before fileEnd_ moves on: frames of 300 and 200 bytes lie at 0 and 300.
  stored.offset = fileEnd_;
  stored.size = bytes.size();
  fileEnd_ += static_cast<long>(bytes.size());
  storedBytes_ += bytes.size() + (stored.palette ? sizeof(Palette) : 0) + sizeof stored;
  frames_.push_back(stored);
  last_ = picture;
  // Each side grows separately: 320 x 200 and 300 x 400 give 320 x 400.
  largest_.width = std::max(largest_.width, picture.width);
  largest_.height = std::max(largest_.height, picture.height);
}

const PalettePicture& MovieFrames::Reader::next() {
  // Past the last frame, at() throws std::out_of_range.
  const Stored& stored = frames_.frames_.at(next_++);
  std::FILE* file = frames_.file_.get();
  // The file is read from where the frame lies and written at its end again afterwards.
  compressed_.resize(stored.size);
  if (std::fflush(file) != 0 || std::fseek(file, stored.offset, SEEK_SET) != 0 ||
      std::fread(compressed_.data(), 1, stored.size, file) != stored.size ||
      std::fseek(file, 0, SEEK_END) != 0) {
    throw keepingFailed("cannot read a kept film frame back");
  }
  PalettePicture& picture = picture_;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(stored.width) * stored.height);
  uLongf size = static_cast<uLongf>(indices.size());
  if (uncompress(indices.data(), &size, compressed_.data(), static_cast<uLong>(stored.size)) !=
          Z_OK ||
      size != indices.size()) {
    throw std::runtime_error("a kept film frame is damaged");
  }
  if (stored.fromPrevious) {
    // picture still holds the previous frame here, so this must precede the move below.
    std::transform(indices.begin(), indices.end(), picture.indices.begin(), indices.begin(),
                   [](std::uint8_t a, std::uint8_t b) { return a ^ b; });
  }
  picture.width = stored.width;
  picture.height = stored.height;
  picture.paletteSize = stored.paletteSize;
  if (stored.palette) picture.palette = *stored.palette;
  picture.indices = std::move(indices);
  // The next call overwrites the picture this reference names.
  return picture;
}

}  // namespace pluvaro
