#pragma once
// Takes a film's frames during a simulated run: the screen at each of the film's moments, as a
// screenshot at that moment shows it.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/shared/movie/movie_frames.hpp"
#include "platform/shared/movie/movie_timing.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "platform/sim/sim_host.hpp"

namespace pluvaro {

class MovieRecorder final : public ScreenTaker {
 public:
  // Told after each frame taken: how many are taken, and the virtual time.
  using Progress = std::function<void(std::size_t taken, std::uint64_t nowNanos)>;

  // Each frame is enlarged by `scale`.
  explicit MovieRecorder(MovieTiming timing, Progress progress = {}, PictureScale scale = {})
      : timing_(timing), progress_(std::move(progress)), scale_(scale) {}

  std::uint64_t nextDueNanos() const override { return timing_.frameAtNanos(frames_.count()); }
  void capture(const Screen& screen, std::uint64_t nowNanos) override;

  const MovieFrames& frames() const { return frames_; }

 private:
  MovieTiming timing_;
  Progress progress_;
  PictureScale scale_;
  MovieFrames frames_;
};

}  // namespace pluvaro
