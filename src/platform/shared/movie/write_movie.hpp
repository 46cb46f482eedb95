#pragma once
// A run's film, from its kept frames to the file.
#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/shared/movie/movie_format.hpp"
#include "platform/shared/movie/movie_frames.hpp"
#include "services/result.hpp"

namespace pluvaro {

// Told after each frame written: how many are written, of how many.
using MovieProgress = std::function<void(std::size_t written, std::size_t total)>;

// Writes `frames` to `file` at `framesPerSecond`: every frame at the largest size among them
// (doubled for MP4), with the pixel aspect that fills a 4:3 screen. No file is left behind when
// it fails.
Result<void> writeMovie(const std::filesystem::path& file, MovieFormat format,
                        unsigned framesPerSecond, const MovieFrames& frames,
                        const MovieProgress& progress);

}  // namespace pluvaro
