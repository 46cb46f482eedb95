/*
 * Parses a choice of starting picture strictly, and later resolves it to a number; the random draw
 * happens at that second step, so each resolution of a random choice draws anew.
 */
#include "platform/shared/pacing/begin_choice.hpp"

#include <charconv>
#include <random>

namespace pluvaro {

std::optional<BeginChoice> parseBeginChoice(std::string_view text) {
  if (text == "first") return BeginChoice{};
  if (text == "random") return BeginChoice{BeginChoice::Kind::Random, 0};
  int picture = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), picture);
  // The whole text must be the number: "12x" stops before its end, "0" and "5001" are out of
  // range, and a value too large for int sets the error.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || picture < 1 ||
      picture > BeginChoice::maxPicture) {
    return std::nullopt;
  }
  return BeginChoice{BeginChoice::Kind::Picture, picture};
}

std::optional<int> pictureToBeginAt(const BeginChoice& choice) {
  switch (choice.kind) {
    case BeginChoice::Kind::First:
      return std::nullopt;
    case BeginChoice::Kind::Picture:
      return choice.picture;
    case BeginChoice::Kind::Random: {
      std::random_device system;
      return std::uniform_int_distribution<int>(1, BeginChoice::randomPictures)(system);
    }
  }
  return std::nullopt;
}

}  // namespace pluvaro
