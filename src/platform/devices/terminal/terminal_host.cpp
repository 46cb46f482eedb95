#include "platform/devices/terminal/terminal_host.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/devices/terminal/screen_text.hpp"
#include "platform/devices/terminal/terminal_query.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"

namespace pluvaro {
namespace {

// Pictures are sent at most this often, so that a slow link (ssh) keeps up.
constexpr std::chrono::milliseconds picturePeriod{100};
// How long the terminal's answers are waited for at start-up. Every terminal answers the device
// attributes at once; only one that answers nothing makes the start this much slower.
constexpr std::chrono::milliseconds answerTimeout{500};

TerminalAbilities askControllingTerminal() {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return {};
  const TerminalAbilities abilities = askTerminal(tty, answerTimeout);
  close(tty);
  return abilities;
}

// The pictures for `terminal`; nullptr when it shows no sixel graphics.
std::unique_ptr<SixelScreen> sixelScreen(const CursesTerminal& terminal,
                                         const TerminalAbilities& abilities) {
  if (!abilities.sixel) return nullptr;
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
  return std::make_unique<SixelScreen>(sixel);
}
// A message of the host's (where Ctrl+F6 saved) shows this long in the status line.
constexpr std::chrono::seconds messageDuration{2};

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& why) {
  std::unique_ptr<TerminalHost> host(new TerminalHost);
  const TerminalAbilities abilities = askControllingTerminal();
  host->terminal_ = CursesTerminal::open(why);
  if (host->terminal_ == nullptr) return nullptr;
  host->sixel_ = sixelScreen(*host->terminal_, abilities);
  host->status_ = "Pluvaro \xE2\x80\x94 " + host->speed().text();
  return host;
}

void TerminalHost::pumpInput() {
  CursesTerminal::Input input = terminal_->readInput();
  for (const KeyText key : input.keys) typeKey(key);
  for (; input.speedSteps > 0; --input.speedSteps) fasterSpeed();
  for (; input.speedSteps < 0; ++input.speedSteps) slowerSpeed();
  // After the keys typed with it, as their stamps are (the next poll receives them).
  if (input.recipeWanted) keepRecipe();
  if (!message_.empty() && std::chrono::steady_clock::now() >= messageEnds_) {
    message_.clear();
    if (pictureShown_) terminal_->drawStatusBelowPictures(shownStatus());
    requestRedraw();
  }
  const Screen& screen = link().screen;
  if (input.resized && sixel_ != nullptr) {
    sixel_->resize(terminal_->columns(), terminal_->rows());
  }
  if (input.resized || screen.state().columns != drawnColumns_) {
    wholeRedrawWanted_ = true;
    requestRedraw();
  }
}

void TerminalHost::speedShown(const std::string& status, bool) {
  status_ = "Pluvaro \xE2\x80\x94 " + status;
  if (pictureShown_) terminal_->drawStatusBelowPictures(shownStatus());
  requestRedraw();
}

void TerminalHost::keepRecipe() {
  const KeptRecipe kept = keepPictureAndRecipe(link().screen, recipeOfScreen(), picturesFolder(),
                                               keptPictureStem(std::time(nullptr)));
  tell(keptRecipeMessage(kept));
}

void TerminalHost::tell(const std::string& message) {
  message_ = message;
  messageEnds_ = std::chrono::steady_clock::now() + messageDuration;
  if (pictureShown_) terminal_->drawStatusBelowPictures(shownStatus());
  requestRedraw();
}

std::string TerminalHost::shownStatus() const {
  return message_.empty() ? status_ : "Pluvaro \xE2\x80\x94 " + message_;
}

void TerminalHost::presentFrame(const Screen& screen, bool blinkLit) {
  if (screen.state().mode != 0 && sixel_ != nullptr) {
    presentPicture(screen, blinkLit);
    return;
  }
  // Switching from a picture to the text clears the picture.
  terminal_->draw(screen.state(), shownStatus(), wholeRedrawWanted_ || pictureShown_);
  wholeRedrawWanted_ = false;
  pictureShown_ = false;
  drawnColumns_ = screen.state().columns;
}

void TerminalHost::presentPicture(const Screen& screen, bool blinkLit) {
  const auto now = std::chrono::steady_clock::now();
  if (pictureShown_ && now - lastPicture_ < picturePeriod) {
    // What changed meanwhile goes with the next picture.
    requestRedraw();
    return;
  }
  if (wholeRedrawWanted_ || !pictureShown_) {
    // Switching from the text to a picture clears the text.
    terminal_->clearForPictures(shownStatus());
    sixel_->forget();
  }
  std::string picture;
  sixel_->update(screen.state(), screen.paletteForBlinkPhase(blinkLit), picture);
  terminal_->write(picture);
  wholeRedrawWanted_ = false;
  pictureShown_ = true;
  drawnColumns_ = screen.state().columns;
  lastPicture_ = now;
}

void TerminalHost::detach() {
  if (terminal_ == nullptr) return;
  if (pictureShown_) terminal_->clearForPictures("");
  terminal_.reset();
  if (!attached()) return;
  const std::string lines = screenTextLines(link().screen.state(), isatty(STDOUT_FILENO) == 1);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pluvaro
