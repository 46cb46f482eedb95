#pragma once
// Writes a film, frame by frame, through the FFmpeg libraries of the machine. Frames come as
// palette pictures of the film's size; the encoder turns them into what its format stores.
#include <filesystem>
#include <memory>

#include "platform/shared/movie/movie_canvas.hpp"
#include "platform/shared/movie/movie_format.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "services/result.hpp"

namespace pluvaro {

// Whether this machine can write `format`; fails, in one line, when its libraries lack the
// encoder or the container.
Result<void> movieFormatAvailable(MovieFormat format);

struct MovieSettings {
  MovieFormat format = MovieFormat::Gif;
  PictureSize frameSize;  // every frame's; even for MP4
  unsigned framesPerSecond = 25;
  PixelAspect pixelAspect;  // written where the format has a place for it
};

class MovieEncoder {
 public:
  // Starts the film for `file` (written whole: see WholeFile) and writes its header.
  static Result<std::unique_ptr<MovieEncoder>> open(const std::filesystem::path& file,
                                                    const MovieSettings& settings);
  // Leaves `file` as it was when the film was not finished.
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // Encodes the next frame (of settings.frameSize).
  Result<void> add(const PalettePicture& frame);
  // Writes the frames still held by the encoder and the file's end, and puts the film in place.
  Result<void> finish();

 private:
  struct Parts;
  explicit MovieEncoder(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace pluvaro
