// The terminal's answers at start-up over arbitrary bytes: whatever a terminal (or a user typing
// meanwhile) sends, the abilities read from it lie within their bounds, and the sixel picture
// laid out by them, on a terminal of any size, stays within the largest picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/devices/terminal/terminal_abilities.hpp"
#include "platform/devices/terminal/terminal_picture.hpp"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "terminal_answers_fuzz: %s\n", what);
  std::abort();
}

bool within(int value, int largest) {
  return value >= 0 && value <= largest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pluvaro;
  const std::string_view replies(reinterpret_cast<const char*>(data), size);
  const bool complete = repliesComplete(replies);
  const TerminalAbilities abilities = abilitiesFromReplies(replies);
  if (complete && replies.find("\x1b[?") == std::string_view::npos) {
    fault("complete without device attributes");
  }
  if (!within(abilities.cellWidth, largestCellWidth) ||
      !within(abilities.cellHeight, largestCellHeight)) {
    fault("a cell size beyond its bounds");
  }
  if ((abilities.cellWidth == 0) != (abilities.cellHeight == 0)) fault("half a cell size");
  if (!within(abilities.colourRegisters, 65'536) || !within(abilities.maxGraphicWidth, 32'768) ||
      !within(abilities.maxGraphicHeight, 32'768)) {
    fault("a count or size beyond its bounds");
  }
  // The terminal's size in cells comes from the kernel: any 16-bit number.
  const std::int64_t columns = size > 0 ? data[0] * 257 : 80;
  const std::int64_t rows = size > 1 ? data[1] * 257 : 24;
  const int cellWidth = abilities.cellWidth > 0 ? abilities.cellWidth : 10;
  const int cellHeight = abilities.cellHeight > 0 ? abilities.cellHeight : 20;
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{320, 200}}) {
    const PictureSize picture =
        sixelPictureSize(width, height, columns * cellWidth, (rows - 1) * cellHeight);
    if (picture.width > largestSixelWidth || picture.height > largestSixelHeight ||
        picture.width < 0 || picture.height < 0) {
      fault("a picture beyond the largest");
    }
  }
  return 0;
}
