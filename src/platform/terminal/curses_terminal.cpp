#include "platform/terminal/curses_terminal.hpp"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>

#include "platform/terminal/terminal_key_map.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// How long a lone Esc waits for the rest of an escape sequence, in milliseconds.
constexpr int escapeDelay = 25;

// Curses shows the code page's symbols as Unicode characters, which needs a UTF-8 character
// type. Only LC_CTYPE is taken from the environment: numbers are read and written the same
// way whatever the user's locale.
void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::open(std::string& why) {
  useUtf8Characters();
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal);
  terminal->input_ = std::fopen("/dev/tty", "r");
  terminal->output_ = std::fopen("/dev/tty", "w");
  if (terminal->input_ == nullptr || terminal->output_ == nullptr) {
    why = std::string("/dev/tty: ") + std::strerror(errno);
    return nullptr;
  }
  terminal->screen_ = newterm(nullptr, terminal->output_, terminal->input_);
  if (terminal->screen_ == nullptr) {
    why = "TERM is not set or names an unknown terminal type";
    return nullptr;
  }
  set_term(terminal->screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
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
}

bool CursesTerminal::readKeys(KeyQueue& keys) {
  bool resized = false;
  for (;;) {
    wint_t input = 0;
    const int status = wget_wch(stdscr, &input);
    if (status == ERR) break;
    std::optional<KeyText> key;
    if (status == KEY_CODE_YES) {
      if (input == KEY_RESIZE) resized = true;
      key = keyTextForCursesKey(static_cast<int>(input));
    } else {
      key = keyTextForTypedCharacter(static_cast<char32_t>(input));
    }
    if (key) keys.push(*key);
  }
  return resized;
}

void CursesTerminal::draw(const ScreenState& state, bool whole) {
  if (whole) erase();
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

}  // namespace pluvaro
