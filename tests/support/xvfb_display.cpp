/*
 * Starts an X server for a test, and inspects what appears on it by running X command-line tools
 * and parsing their printed output. The constructor blocks until the server reports its display
 * number, from which the name is built that every tool run receives as its environment.
 * Screenshots arrive as a raw window dump and are decoded into plain colours, which the free
 * functions then measure or compare with the standard palette.
 */
#include "support/xvfb_display.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace pluvaro::testing {
namespace {

// The caller must ensure that four bytes exist at `offset`. The cast to unsigned char matters: a
// negative char would sign-extend and overwrite the higher bytes already collected.
std::uint32_t bigEndianWord(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

// Counts the zero bits below the mask, so 0xFF0000 gives 16. A zero mask gives 0; without that
// test the loop would never end.
int shiftOf(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A screenshot in X's window dump format (xwd) of a 24- or 32-bit TrueColor ZPixmap.
std::optional<Screenshot> parseWindowDump(const std::string& dump) {
  // 100 bytes are 25 header words, which covers the highest one read below, word 19.
  if (dump.size() < 100) return std::nullopt;
  const auto field = [&dump](int index) {
    return bigEndianWord(dump, 4 * static_cast<std::size_t>(index));
  };
  const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                      byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                      redMask = field(14), greenMask = field(15), blueMask = field(16),
                      colourCount = field(19);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0) {
    return std::nullopt;
  }
  // The pixels follow the header and a colour table of 12 bytes an entry: a 100-byte header with
  // 256 entries puts them at 3172.
  const std::size_t start = headerSize + std::size_t{12} * colourCount;
  if (dump.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows are bytesPerLine apart, which can exceed width times bytesPerPixel when they are
      // padded.
      const std::size_t at = start + std::size_t{y} * bytesPerLine + x * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(dump[at + i]);
        // Byte order 0 means least significant byte first: 33 22 11 00 (hex) becomes 0x00112233.
        // Otherwise the first byte takes the highest position.
        value |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
      }
      shot.pixels[y * width + x] =
          Colour{static_cast<std::uint8_t>((value & redMask) >> shiftOf(redMask)),
                 static_cast<std::uint8_t>((value & greenMask) >> shiftOf(greenMask)),
                 static_cast<std::uint8_t>((value & blueMask) >> shiftOf(blueMask))};
    }
  }
  return shot;
}

}  // namespace

Box nonBlackBox(const Screenshot& shot) {
  // The edges start inverted, so the first non-black pixel sets all four. An all-black picture
  // keeps right at -1, which Box treats as empty.
  Box box{shot.width, shot.height, -1, -1};
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.at(x, y) == Colour{}) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

bool isStandardColour(const Colour& colour) {
  for (int i = 0; i < 16; ++i) {
    // Bit 2 red, bit 1 green, bit 0 blue at 170, bit 3 adds 85 to each; colour 6 is brown.
    const auto level = [i](int bit) { return (i & bit ? 170 : 0) + (i & 8 ? 85 : 0); };
    // Worked values: 12 gives (255, 85, 85), and 6 gives (170, 85, 0), where the plain rule would
    // have made green 170. The match is exact, with no tolerance.
    const Colour standard{static_cast<std::uint8_t>(level(4)),
                          static_cast<std::uint8_t>(i == 6 ? 85 : level(2)),
                          static_cast<std::uint8_t>(level(1))};
    if (colour == standard) return true;
  }
  return false;
}

XvfbDisplay::XvfbDisplay(int width, int height) {
  // Xvfb picks a free display number itself and writes it to descriptor 3 once it accepts
  // connections, which makes parallel tests safe.
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  ChildOptions options;
  options.passedDescriptor = pipeEnds[1];
  options.standardError = scratch_ / "xvfb.log";
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24",
                               "-nolisten", "tcp", "-noreset"},
      options);
  // The parent's copy of the write end has to go before the reading starts. While it is open, a
  // server that exits without writing would never produce end of file, and the read would hang.
  close(pipeEnds[1]);
  std::string number;
  char c = 0;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  // No digits means the pipe closed before the server reported a display, so its log is put into
  // the message.
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start: " + readFileBytes(scratch_ / "xvfb.log"));
  }
  name_ = ":" + number;
}

std::string XvfbDisplay::run(const std::vector<std::string>& command) {
  ChildOptions options;
  options.setEnvironment = {environment()};
  return outputOf(command, options);
}

std::optional<Screenshot> XvfbDisplay::screenshot() {
  return parseWindowDump(run({"xwd", "-root", "-silent"}));
}

std::optional<std::string> XvfbDisplay::findWindow(const std::string& title) {
  std::optional<std::string> found;
  eventually([&] {
    // xwininfo shows the UTF-8 titles (xdotool's search cannot read them): one window a line,
    // as `0x200002 "Pluvaro — 1 pass/ms": ("pluvaro" "pluvaro")  640x480+0+0  +0+0`.
    std::istringstream tree(run({"xwininfo", "-root", "-tree"}));
    for (std::string line; std::getline(tree, line);) {
      const std::size_t open = line.find(" \"");
      if (open == std::string::npos) continue;
      // The name starts after the opening quote, and both rfind calls are prefix tests. The
      // character required after the title keeps "Pluvaro" from matching "Pluvaro2", while
      // "Pluvaro — 1 pass/ms" still matches.
      const std::string name = line.substr(open + 2);
      if (name.rfind(title + "\":", 0) == 0 || name.rfind(title + " ", 0) == 0) {
        std::istringstream words(line);
        std::string id;
        words >> id;
        found = id;
        return true;
      }
    }
    return false;
  });
  return found;
}

std::string XvfbDisplay::windowTitle(const std::string& window) {
  // _NET_WM_NAME(UTF8_STRING) = "Pluvaro — 1 pass/ms"
  const std::string property = run({"xprop", "-id", window, "_NET_WM_NAME"});
  // Taking the first and the last quote keeps quotes inside the title. With no quote, or only one,
  // the result is empty.
  const std::size_t open = property.find('"'), close = property.rfind('"');
  if (open == std::string::npos || close <= open) return {};
  return property.substr(open + 1, close - open - 1);
}

std::vector<std::uint32_t> XvfbDisplay::cardinalProperty(const std::string& window,
                                                         const std::string& property) {
  // "NAME=N, N, ..." with the format "=$0+".
  const std::string printed =
      run({"xprop", "-id", window, "-notype", "-f", property, "32c", "=$0+\n", property});
  std::vector<std::uint32_t> numbers;
  const std::size_t equals = printed.find('=');
  if (equals == std::string::npos) return numbers;
  std::istringstream in(printed.substr(equals + 1));
  std::uint64_t number = 0;
  char comma = 0;
  // Each pass reads a number and then its comma. After the last number the comma read fails, which
  // ends the loop with that number already stored.
  while (in >> number) {
    numbers.push_back(static_cast<std::uint32_t>(number));
    in >> comma;
  }
  return numbers;
}

std::optional<Rectangle> XvfbDisplay::windowRectangle(const std::string& window) {
  const std::string geometry = run({"xdotool", "getwindowgeometry", window});
  const std::size_t position = geometry.find("Position: "), size = geometry.find("Geometry: ");
  if (position == std::string::npos || size == std::string::npos) return std::nullopt;
  Rectangle rectangle;
  char* rest = nullptr;
  // Both labels are 10 characters long, hence the offset. strtol stops at the separator and rest +
  // 1 steps over it: "192,144" gives left 192 and top 144, and "640x480" is split at the x in the
  // same way.
  rectangle.left = static_cast<int>(std::strtol(geometry.c_str() + position + 10, &rest, 10));
  rectangle.top = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
  rectangle.width = static_cast<int>(std::strtol(geometry.c_str() + size + 10, &rest, 10));
  rectangle.height = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
  return rectangle;
}

}  // namespace pluvaro::testing
