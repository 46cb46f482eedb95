#pragma once
// A film file decoded with the FFmpeg libraries, independently of the code that wrote it: every
// frame in 8-bit RGB, its time, and what the container says of the film.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pluvaro::testing {

struct DecodedFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row-major
  double seconds = 0;             // presentation time
  double durationSeconds = 0;

  const std::uint8_t* at(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
};

struct DecodedFilm {
  std::string error;  // why the file could not be decoded; empty when it could
  std::string codec;  // libavcodec's name of the stream's codec
  std::string pixelFormat;
  int sampleAspectWidth = 0, sampleAspectHeight = 0;  // 0:0 when the file names none
  double durationSeconds = 0;                         // the container's
  std::vector<DecodedFrame> frames;
};

DecodedFilm decodeFilm(const std::filesystem::path& file);

}  // namespace pluvaro::testing
