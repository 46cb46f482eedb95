#pragma once
// The film formats pluvaro-sim writes, told apart by the file's extension.
#include <filesystem>
#include <optional>
#include <string_view>

namespace pluvaro {

enum class MovieFormat {
  Gif,   // the exact palette, only the changed rectangle of each frame
  Webm,  // VP9, lossless in RGB
  Mp4,   // H.264 in yuv420p, each pixel doubled so that single dots keep their colour
};

// The format that `file`'s extension names (".gif", ".webm", ".mp4", in any letter case);
// nothing for any other extension.
std::optional<MovieFormat> movieFormatOf(const std::filesystem::path& file);

// The extensions movieFormatOf knows, as a user is told them: ".gif, .webm or .mp4".
inline constexpr std::string_view movieExtensions = ".gif, .webm or .mp4";

}  // namespace pluvaro
