// The film encoder of the Windows build, which has no FFmpeg libraries (Debian has none for
// mingw-w64): every format is unavailable, so pluvaro-sim refuses --movie before its run.
#include "platform/shared/movie/movie_encoder.hpp"

namespace pluvaro {
namespace {

const Failure unavailable{"films are not made by the Windows build, which has no FFmpeg"};

}  // namespace

struct MovieEncoder::Parts {};

Result<void> movieFormatAvailable(MovieFormat) {
  return unavailable;
}

MovieEncoder::MovieEncoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
MovieEncoder::~MovieEncoder() = default;

Result<std::unique_ptr<MovieEncoder>> MovieEncoder::open(const std::filesystem::path&,
                                                         const MovieSettings&) {
  return unavailable;
}

Result<void> MovieEncoder::add(const PalettePicture&) {
  return unavailable;
}

Result<void> MovieEncoder::finish() {
  return unavailable;
}

}  // namespace pluvaro
