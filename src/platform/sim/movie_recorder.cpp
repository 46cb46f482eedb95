/*
 * Stores the scaled current screen as the film's next frame; the growing frame count then moves
 * the next due moment.
 */
#include "platform/sim/movie_recorder.hpp"

#include "platform/shared/png/picture_scale.hpp"
#include "platform/shared/png/screen_picture.hpp"

namespace pluvaro {

void MovieRecorder::capture(const Screen& screen, std::uint64_t nowNanos) {
  frames_.add(scaledPicture(pictureOf(screen), scale_.factor, scale_.squarePixels));
  if (progress_) progress_(frames_.count(), nowNanos);
}

}  // namespace pluvaro
