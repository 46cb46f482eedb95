#pragma once
// A virtual X display of its own for one test (Xvfb on a display number it picks itself), with
// screenshots of its whole screen and a few X tools run against it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {

struct Colour {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<Colour> pixels;  // row-major
  Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The smallest rectangle holding every pixel that is not black.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // edges included; empty when right < left
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.width() << " x " << box.height() << " at " << box.left << "," << box.top;
  }
};
Box nonBlackBox(const Screenshot& shot);

// Whether `colour` is one of the 16 colours of the CGA/EGA/VGA text and 16-colour modes.
bool isStandardColour(const Colour& colour);

// A window's place on the screen and its size, in pixels.
struct Rectangle {
  int left = 0, top = 0, width = 0, height = 0;
};

class XvfbDisplay {
 public:
  // 1024 x 768 in 24-bit colour.
  XvfbDisplay() : XvfbDisplay(1024, 768) {}
  // `width` x `height` in 24-bit colour.
  XvfbDisplay(int width, int height);
  // ":N"
  const std::string& name() const { return name_; }
  // The environment setting that points a program at this display.
  std::string environment() const { return "DISPLAY=" + name_; }
  // Options for a child that opens its SDL window on this display and nowhere else; its standard
  // error goes to `standardError`.
  ChildOptions windowChildOptions(const std::filesystem::path& standardError) const {
    ChildOptions options;
    options.setEnvironment = {environment(), leakCheckOfOwnCode()};
    options.unsetEnvironment = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.standardError = standardError;
    return options;
  }

  std::optional<Screenshot> screenshot();
  // Runs an X tool (xdotool, xwininfo, ...) against the display; its standard output.
  std::string run(const std::vector<std::string>& command);
  pid_t serverPid() const { return server_->pid(); }
  // The id of the window whose title is `title` or begins with it and a space, once it is there.
  std::optional<std::string> findWindow(const std::string& title);
  // The window's title as the window manager reads it (UTF-8); empty when it has none.
  std::string windowTitle(const std::string& window);
  // The numbers of the window's 32-bit CARDINAL property `property` (an icon's sizes and
  // pixels, say); none when it has no such property.
  std::vector<std::uint32_t> cardinalProperty(const std::string& window,
                                              const std::string& property);
  // Where the window with the id `window` stands on the screen, and its size.
  std::optional<Rectangle> windowRectangle(const std::string& window);

 private:
  TempDir scratch_;
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace pluvaro::testing
