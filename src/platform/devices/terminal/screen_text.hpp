#pragma once
// The text screen as lines for a terminal's scrollback, so that what the program showed last
// (a message in the text mode) stays readable once the program has gone.
#include <string>

#include "services/screen.hpp"

namespace pluvaro {

// The text mode's non-blank rows, one line each in UTF-8 with trailing blanks cut; with
// `withColours` every line is coloured by ANSI escape sequences and ends by resetting them.
// Nothing in a graphics mode.
std::string screenTextLines(const ScreenState& state, bool withColours);

// Appends the UTF-8 bytes of `character`.
void appendUtf8(char32_t character, std::string& text);

}  // namespace pluvaro
