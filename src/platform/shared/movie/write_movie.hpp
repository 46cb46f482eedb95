#pragma once
// A run's film, from its kept frames to the file.
#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/shared/movie/movie_format.hpp"
#include "platform/shared/movie/movie_frames.hpp"
#include "services/result.hpp"

namespace pluvaro {

// Told after each frame written: how many are written, of how many; returns whether to go on.
using MovieProgress = std::function<bool(std::size_t written, std::size_t total)>;

// Writes `frames` to `file` at `framesPerSecond`: every frame at the largest size among them
// (doubled for MP4), with the pixel aspect that fills a 4:3 screen. The film is written whole
// (see WholeFile): a file of that name stays as it was until it is complete, and when the
// writing fails or `progress` stops it.
Result<void> writeMovie(const std::filesystem::path& file, MovieFormat format,
                        unsigned framesPerSecond, const MovieFrames& frames,
                        const MovieProgress& progress);

}  // namespace pluvaro
