#pragma once
// Where a paced host's session begins in the sequence of pictures that every run draws (its
// command lines' --begin): at power-on as the program starts ("first"), or at the restart of
// picture N, up to which the emulated PC runs unseen and unpaced, so that picture N shows as a
// start that much earlier would have shown it ("N"; 1 is the first picture, after the title
// screen); or at a picture drawn at random from the system's randomness ("random"), which a
// screen saver takes so that its activations do not all begin alike.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pluvaro {

struct BeginChoice {
  enum class Kind { First, Random, Picture };
  Kind kind = Kind::First;
  int picture = 0;  // for Kind::Picture, 1 to maxPicture
  friend constexpr bool operator==(const BeginChoice&, const BeginChoice&) = default;

  // Reached unseen in well under a minute at the default settings and speed.
  static constexpr int maxPicture = 5000;
  // "random" draws from 1 to this: at the default settings and speed the unseen run up to the
  // last of them takes well under half a second (bench/begin_first_frame).
  static constexpr int randomPictures = 40;
};

// "first", "random" or a picture number from 1 to BeginChoice::maxPicture; nothing otherwise.
std::optional<BeginChoice> parseBeginChoice(std::string_view text);

// The choices as the command lines take them, for their messages.
inline constexpr std::string_view beginChoices = "first, random or a picture number 1 to 5000";

// The picture to begin at: nothing for "first", the number for "N", and for "random" one drawn
// from the system's randomness, from 1 to BeginChoice::randomPictures.
std::optional<int> pictureToBeginAt(const BeginChoice& choice);

}  // namespace pluvaro
