#include "platform/devices/terminal/terminal_device.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/devices/terminal/screen_text.hpp"
#include "platform/devices/terminal/terminal_query.hpp"

namespace pluvaro {
namespace {

// The terminal is redrawn at most 50 times a second; curses sends only what changed.
constexpr std::uint64_t framePeriodNanos = 20'000'000;
// Pictures are sent at most this often, so that a slow link (ssh) keeps up.
constexpr std::uint64_t picturePeriodNanos = 100'000'000;
// How long the terminal's answers are waited for at start-up. Every terminal answers the device
// attributes at once; only one that answers nothing makes the start this much slower.
constexpr std::chrono::milliseconds answerTimeout{500};

TerminalAbilities askControllingTerminal() {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return {};
  TerminalAbilities abilities = askTerminal(tty, answerTimeout);
  close(tty);
  return abilities;
}

// The pictures for `terminal`; nullptr when it shows no sixel graphics.
std::unique_ptr<TerminalPicture> sixelPicture(const CursesTerminal& terminal,
                                              const TerminalAbilities& abilities) {
  if (!abilities.sixel || !abilities.implausible.empty()) return nullptr;
  SixelTerminal sixel;
  sixel.columns = terminal.columns();
  sixel.rows = terminal.rows();
  // Without a cell size a VT340's is taken (the default of SixelTerminal).
  if (abilities.cellWidth > 0 && abilities.cellHeight > 0) {
    sixel.cellWidth = abilities.cellWidth;
    sixel.cellHeight = abilities.cellHeight;
  }
  sixel.maxGraphicWidth = abilities.maxGraphicWidth;
  sixel.maxGraphicHeight = abilities.maxGraphicHeight;
  sixel.colourRegisters = abilities.colourRegisters;
  return std::make_unique<TerminalPicture>(sixel);
}

}  // namespace

Result<std::unique_ptr<TerminalDevice>> TerminalDevice::open() {
  std::unique_ptr<TerminalDevice> device(new TerminalDevice);
  const TerminalAbilities abilities = askControllingTerminal();
  Result<std::unique_ptr<CursesTerminal>> terminal = CursesTerminal::open();
  if (!terminal) return Failure{terminal.error()};
  device->terminal_ = std::move(*terminal);
  device->sixel_ = sixelPicture(*device->terminal_, abilities);
  if (abilities.sixel) device->textOnlyBecause_ = abilities.implausible;
  return device;
}

DeviceFacts TerminalDevice::facts() const {
  return {.framePeriodNanos = framePeriodNanos, .graphics = sixel_ != nullptr, .keyboard = true};
}

DeviceInput TerminalDevice::pump() {
  DeviceInput input = terminal_->readInput();
  if (input.resized && sixel_ != nullptr) {
    sixel_->resize(terminal_->columns(), terminal_->rows());
  }
  return input;
}

bool TerminalDevice::showStatus(const HostStatus& status) {
  status_ = status.line;
  if (pictureShown_) terminal_->drawStatusBelowPictures(status_);
  return true;  // the text screen's status line is drawn with the screen
}

std::uint64_t TerminalDevice::minimumIntervalNanos(const Screen& screen) const {
  const bool pictureAfterPicture = pictureShown_ && screen.state().mode != 0 && sixel_ != nullptr;
  return pictureAfterPicture ? picturePeriodNanos : 0;
}

bool TerminalDevice::present(const Screen& screen, const Frame& frame) {
  // After a resize or a change of the column count the whole terminal is drawn anew.
  const bool whole = frame.whole || screen.state().columns != drawnColumns_;
  drawnColumns_ = screen.state().columns;
  if (screen.state().mode != 0 && sixel_ != nullptr) {
    presentPicture(screen, frame.blinkLit, whole);
    return false;
  }
  // Switching from a picture to the text clears the picture.
  terminal_->draw(screen.state(), status_, whole || pictureShown_);
  pictureShown_ = false;
  return false;
}

void TerminalDevice::presentPicture(const Screen& screen, bool blinkLit, bool whole) {
  if (whole || !pictureShown_ || screen.state().mode != pictureMode_) {
    // Switching from the text to a picture clears the text, and another mode's picture may be
    // larger; curses clears, so that it still knows what the status line holds.
    terminal_->clearForPictures(status_);
    sixel_->forget();
  }
  std::string picture;
  sixel_->update(screen.state(), screen.paletteForBlinkPhase(blinkLit), picture);
  terminal_->write(picture);
  pictureShown_ = true;
  pictureMode_ = screen.state().mode;
}

void TerminalDevice::finish(const Screen& last, const Frame&) {
  if (terminal_ == nullptr) return;
  if (pictureShown_) terminal_->clearForPictures("");
  terminal_.reset();
  const std::string lines = screenTextLines(last.state(), isatty(STDOUT_FILENO) == 1);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pluvaro
