#include "platform/devices/terminal/terminal_abilities.hpp"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace pluvaro {
namespace {

// XTSMGRAPHICS: the number of colour registers and the largest sixel picture (the maximum, not
// the current window's size, since the window may grow); the cell size in pixels (a window
// operation); then the primary device attributes.
constexpr std::string_view questions =
    "\x1b[?1;1;0S"
    "\x1b[?2;4;0S"
    "\x1b[16t"
    "\x1b[c";

// One control sequence "ESC [ <private> <numbers separated by ;> <final>".
struct ControlSequence {
  char privateMarker = '\0';  // '?' or nothing
  std::vector<int> numbers;
  char final = '\0';
};

// The control sequences in `text`; bytes outside them are skipped, and so are sequences whose
// parameters are not plain numbers.
std::vector<ControlSequence> controlSequences(std::string_view text) {
  std::vector<ControlSequence> found;
  std::size_t at = 0;
  while ((at = text.find("\x1b[", at)) != std::string_view::npos) {
    at += 2;
    ControlSequence sequence;
    if (at < text.size() && text[at] == '?') sequence.privateMarker = text[at++];
    bool sound = true;
    std::size_t end = at;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) {
      ++end;
    }
    if (end >= text.size()) break;
    std::string_view parameters = text.substr(at, end - at);
    while (sound) {
      const std::size_t separator = parameters.find(';');
      const std::string_view field = parameters.substr(0, separator);
      int value = 0;
      if (!field.empty()) {
        const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
        sound = result.ec == std::errc{} && result.ptr == field.data() + field.size();
      }
      sequence.numbers.push_back(value);
      if (separator == std::string_view::npos) break;
      parameters.remove_prefix(separator + 1);
    }
    sequence.final = text[end];
    at = end + 1;
    if (sound) found.push_back(std::move(sequence));
  }
  return found;
}

bool isDeviceAttributes(const ControlSequence& sequence) {
  return sequence.privateMarker == '?' && sequence.final == 'c';
}

// A count or a size as a terminal may give it: from 1 to `largest`. Larger ones are passed over
// (the picture's own bounds hold anyway).
std::optional<int> plausible(int value, int largest) {
  if (value <= 0 || value > largest) return std::nullopt;
  return value;
}

constexpr int largestRegisterCount = 65'536;
constexpr int largestGraphic = 32'768;

}  // namespace

std::string terminalQuestions() {
  return std::string(questions);
}

bool repliesComplete(std::string_view replies) {
  for (const ControlSequence& sequence : controlSequences(replies)) {
    if (isDeviceAttributes(sequence)) return true;
  }
  return false;
}

TerminalAbilities abilitiesFromReplies(std::string_view replies) {
  TerminalAbilities abilities;
  for (const ControlSequence& sequence : controlSequences(replies)) {
    const std::vector<int>& n = sequence.numbers;
    if (isDeviceAttributes(sequence)) {
      // The first number is the terminal's class; the attributes follow.
      for (std::size_t i = 1; i < n.size(); ++i) abilities.sixel = abilities.sixel || n[i] == 4;
    } else if (sequence.privateMarker == '?' && sequence.final == 'S' && n.size() >= 3 &&
               n[1] == 0) {
      // XTSMGRAPHICS answers: item; status 0 (success); values.
      if (n[0] == 1) {
        abilities.colourRegisters = plausible(n[2], largestRegisterCount).value_or(0);
      } else if (n[0] == 2 && n.size() >= 4 && plausible(n[2], largestGraphic) &&
                 plausible(n[3], largestGraphic)) {
        abilities.maxGraphicWidth = n[2];
        abilities.maxGraphicHeight = n[3];
      }
    } else if (sequence.privateMarker == '\0' && sequence.final == 't' && n.size() == 3 &&
               n[0] == 6 && n[1] > 0 && n[2] > 0) {
      // The pictures are laid out by the cell: a cell no terminal has would make them huge.
      if (n[1] > largestCellHeight || n[2] > largestCellWidth) {
        abilities.implausible = "its character cell of " + std::to_string(n[2]) + " x " +
                                std::to_string(n[1]) + " pixels is implausible";
      } else {
        abilities.cellHeight = n[1];
        abilities.cellWidth = n[2];
      }
    }
  }
  return abilities;
}

}  // namespace pluvaro
