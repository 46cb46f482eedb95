/*
 * Matches a path's last extension exactly after lowering its letters, so "a.mp4.GIF" is a GIF.
 */
#include "platform/shared/movie/movie_format.hpp"

#include <algorithm>
#include <string>

namespace pluvaro {

std::optional<MovieFormat> movieFormatOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Only A to Z change, whatever the locale.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (extension == ".gif") return MovieFormat::Gif;
  if (extension == ".webm") return MovieFormat::Webm;
  if (extension == ".mp4") return MovieFormat::Mp4;
  return std::nullopt;
}

}  // namespace pluvaro
