#include "platform/devices/terminal/curses_terminal.hpp"

#include <pthread.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/devices/terminal/terminal_key_map.hpp"
#include "platform/shared/os/utf8_locale.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// How long a lone Esc waits for the rest of an escape sequence, in milliseconds.
constexpr int escapeDelay = 25;

}  // namespace

Result<std::unique_ptr<CursesTerminal>> CursesTerminal::open() {
  useUtf8Characters();
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal);
  sigemptyset(&terminal->resizeSignal_);
  sigaddset(&terminal->resizeSignal_, SIGWINCH);
  terminal->maskChanged_ =
      pthread_sigmask(SIG_BLOCK, &terminal->resizeSignal_, &terminal->previousMask_) == 0;
  terminal->input_ = std::fopen("/dev/tty", "r");
  terminal->output_ = std::fopen("/dev/tty", "w");
  if (terminal->input_ == nullptr || terminal->output_ == nullptr) {
    return Failure{std::string("/dev/tty: ") + std::strerror(errno)};
  }
  terminal->screen_ = newterm(nullptr, terminal->output_, terminal->input_);
  if (terminal->screen_ == nullptr) {
    return Failure{"TERM is not set or names an unknown terminal type"};
  }
  set_term(terminal->screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // The key sequences the terminal's description lacks; one it names keeps its meaning there.
  for (const TerminalKeySequence& sequence : extraKeySequences()) {
    if (key_defined(sequence.bytes.c_str()) == 0) define_key(sequence.bytes.c_str(), sequence.code);
  }
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  set_escdelay(escapeDelay);
  curs_set(0);
  terminal->colours_.start();
  return terminal;
}

CursesTerminal::~CursesTerminal() {
  if (screen_ != nullptr) {
    endwin();
    delscreen(screen_);
  }
  if (output_ != nullptr) std::fclose(output_);
  if (input_ != nullptr) std::fclose(input_);
  if (maskChanged_) {
    // A resize still pending would reach curses' handler, left behind, once unblocked.
    const timespec now{0, 0};
    while (sigtimedwait(&resizeSignal_, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }
}

bool CursesTerminal::resizedSinceLastRead() {
  const timespec now{0, 0};
  if (sigtimedwait(&resizeSignal_, nullptr, &now) != SIGWINCH) return false;
  winsize size{};
  if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  // Drawn anew even at the size it had: the terminal may have lost what it showed on the way.
  return true;
}

DeviceInput CursesTerminal::readInput() {
  DeviceInput typed;
  typed.resized = resizedSinceLastRead();
  for (;;) {
    wint_t input = 0;
    const int status = wget_wch(stdscr, &input);
    if (status == ERR) break;
    std::optional<KeyText> key;
    if (status == KEY_CODE_YES) {
      const int code = static_cast<int>(input);
      if (code == KEY_RESIZE) typed.resized = true;
      if (const std::optional<HostCommand> command = hostCommandFor(code)) {
        typed.commands.push_back(*command);
        continue;
      }
      key = keyTextForCursesKey(code);
    } else {
      key = keyTextForTypedCharacter(static_cast<char32_t>(input));
    }
    if (key) typed.keys.push_back(*key);
  }
  return typed;
}

void CursesTerminal::draw(const ScreenState& state, const std::string& status, bool whole) {
  // wclear, unlike erase, makes curses clear the terminal itself, which also takes away a picture
  // that curses knows nothing of.
  if (whole) wclear(stdscr);
  if (LINES > state.rows) {
    // The line below the screen, which the program never writes to.
    move(state.rows, 0);
    clrtoeol();
    mvaddnstr(state.rows, 0, status.c_str(), COLS);
  }
  if (state.mode == 0) {
    for (int row = 1; row <= state.rows; ++row) {
      for (int column = 1; column <= state.columns; ++column) {
        const TextCell& cell = state.cell(row, column);
        const CursesLook look = colours_.look(cell.foreground % 16, cell.background);
        const wchar_t shown[2] = {
            cell.character == 0 ? L' ' : static_cast<wchar_t>(cp437ToUnicode[cell.character]),
            L'\0'};
        cchar_t glyph{};
        setcchar(&glyph, shown, look.attributes, look.pair, nullptr);
        // Cells beyond a smaller terminal are not drawn.
        mvwadd_wch(stdscr, row - 1, column - 1, &glyph);
      }
    }
  }
  wnoutrefresh(stdscr);
  doupdate();
}

int CursesTerminal::columns() const {
  return getmaxx(stdscr);
}

int CursesTerminal::rows() const {
  return getmaxy(stdscr);
}

void CursesTerminal::clearForPictures(const std::string& status) {
  wclear(stdscr);
  drawStatusBelowPictures(status);
}

void CursesTerminal::drawStatusBelowPictures(const std::string& status) {
  move(LINES - 1, 0);
  clrtoeol();
  mvaddnstr(LINES - 1, 0, status.c_str(), COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::write(std::string_view bytes) {
  std::fflush(output_);
  // A picture moves the cursor (to its own cell, and below it as it is drawn), which curses does
  // not know: the cursor is saved before it and put back after it (DECSC, DECRC), so that curses'
  // next changes, which it sends relative to where it left the cursor, land where it means them.
  std::fputs("\0337", output_);
  std::fwrite(bytes.data(), 1, bytes.size(), output_);
  std::fputs("\0338", output_);
  std::fflush(output_);
}

}  // namespace pluvaro
