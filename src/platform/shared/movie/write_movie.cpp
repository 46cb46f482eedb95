/*
 * Turns the kept frames into a film one at a time: the largest frame size fixes the canvas, and
 * each frame goes from the reader through canvasFrame to the encoder before the next is taken.
 * Only a successful finish completes the film; a failed add or a refusal by the progress callback
 * returns before it.
 */
#include "platform/shared/movie/write_movie.hpp"

#include "platform/shared/movie/movie_canvas.hpp"
#include "platform/shared/movie/movie_encoder.hpp"

namespace pluvaro {

Result<void> writeMovie(const std::filesystem::path& file, MovieFormat format,
                        unsigned framesPerSecond, const MovieFrames& frames,
                        const MovieProgress& progress) {
  const PictureSize canvas = frames.largest();
  // H.264 in yuv420p keeps one colour for each 2 x 2 block: with every pixel doubled, each of
  // them keeps its own.
  const int zoom = format == MovieFormat::Mp4 ? 2 : 1;
  MovieSettings settings;
  settings.format = format;
  // canvasFrame gets the same zoom, so its pictures match this size: a 320 x 200 canvas gives 640
  // x 400 for MP4.
  settings.frameSize = {canvas.width * zoom, canvas.height * zoom};
  settings.framesPerSecond = framesPerSecond;
  settings.pixelAspect = fourByThreePixelAspect(canvas);

  Result<std::unique_ptr<MovieEncoder>> encoder = MovieEncoder::open(file, settings);
  if (!encoder) return Failure{encoder.error()};
  MovieFrames::Reader reader(frames);
  for (std::size_t written = 0; !reader.done();) {
    Result<void> added = (*encoder)->add(canvasFrame(reader.next(), canvas, zoom));
    if (!added) return added;
    if (progress && !progress(++written, frames.count())) {
      return Failure{file.string() + ": stopped"};
    }
  }
  return (*encoder)->finish();
}

}  // namespace pluvaro
