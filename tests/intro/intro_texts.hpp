#pragma once
// The six texts of the intro screen with the text cell each starts at.
#include <string_view>

namespace pluvaro::testing {

struct IntroText {
  int row, column;
  std::string_view text;
};

inline constexpr IntroText introTexts[] = {
    {9, 29, "Pluvaro &"},
    {10, 35, "Screen Saver"},
    {12, 38, "Zov 94"},
    {15, 32, "druk op een toets..."},
    {22, 25, "F1 = Instellingen  Esc = Stoppen"},
    {25, 16, "De mens die weinig zegt, spreekt twee lettergrepen"},
};

}  // namespace pluvaro::testing
