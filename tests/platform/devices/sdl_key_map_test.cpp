// The window's key presses and typed text as PC key texts.
#include "platform/devices/sdl/sdl_key_map.hpp"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <optional>
#include <vector>

#include "platform/shared/keyboard/utf8_decoder.hpp"

namespace pluvaro {
namespace {

// Checks three ways from the window's keyboard to the program: a key press becomes a PC key text,
// a key press becomes a command to the host, and typed UTF-8 becomes code page 437 characters. A
// key whose character arrives as text input must give nothing as a key press, or it would count
// twice. The UTF-8 decoder is also tested directly, on malformed input.
struct KeyPressCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::optional<KeyText> expected;
};

// Ctrl with a letter gives its place in the alphabet, so a is 1 and z is 26, with or without
// Shift. F1 moves from 84 with Shift to 94 with Ctrl and 104 with Alt, and Alt wins when Ctrl is
// held too. Ctrl with right Alt on a letter gives nothing, because that pair is how AltGr types
// characters on many layouts.
TEST(SdlKeyMapTest, KeyPressesGiveTheirPcCodes) {
  const std::vector<KeyPressCase> cases{
      {SDLK_RETURN, KMOD_NONE, keys::Enter},
      {SDLK_KP_ENTER, KMOD_NUM, keys::Enter},
      {SDLK_ESCAPE, KMOD_NONE, keys::Esc},
      {SDLK_BACKSPACE, KMOD_NONE, keys::Backspace},
      {SDLK_TAB, KMOD_NONE, keys::Tab},
      {SDLK_TAB, KMOD_LSHIFT, KeyText::extended(15)},
      {SDLK_a, KMOD_LCTRL, KeyText::character(1)},
      {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, KeyText::character(26)},
      {SDLK_F1, KMOD_NONE, keys::F1},
      {SDLK_F10, KMOD_NONE, keys::F10},
      {SDLK_F11, KMOD_NONE, keys::F11},
      {SDLK_F12, KMOD_NONE, keys::F12},
      {SDLK_F1, KMOD_LSHIFT, KeyText::extended(84)},
      {SDLK_F1, KMOD_LCTRL, KeyText::extended(94)},
      {SDLK_F1, KMOD_LALT | KMOD_LCTRL, KeyText::extended(104)},
      {SDLK_F12, KMOD_RALT, KeyText::extended(140)},
      {SDLK_UP, KMOD_NONE, keys::Up},
      {SDLK_DOWN, KMOD_NONE, keys::Down},
      {SDLK_LEFT, KMOD_LSHIFT, keys::Left},
      {SDLK_RIGHT, KMOD_NONE, keys::Right},
      {SDLK_HOME, KMOD_NONE, keys::Home},
      {SDLK_END, KMOD_NONE, keys::End},
      {SDLK_PAGEUP, KMOD_NONE, keys::PgUp},
      {SDLK_PAGEDOWN, KMOD_NONE, keys::PgDn},
      {SDLK_INSERT, KMOD_NONE, keys::Ins},
      {SDLK_DELETE, KMOD_NONE, keys::Del},
      {SDLK_LEFT, KMOD_LCTRL, KeyText::extended(115)},
      // The keypad is the cursor block with Num Lock off; with it on its digits are typed text.
      {SDLK_KP_8, KMOD_NONE, keys::Up},
      {SDLK_KP_2, KMOD_NONE, keys::Down},
      {SDLK_KP_PERIOD, KMOD_NONE, keys::Del},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},
      // Keys whose characters come as text input, and keys the PC has no code for.
      {SDLK_j, KMOD_NONE, std::nullopt},
      {SDLK_j, KMOD_LSHIFT, std::nullopt},
      {SDLK_SPACE, KMOD_NONE, std::nullopt},
      {SDLK_j, KMOD_LCTRL | KMOD_RALT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDLK_PRINTSCREEN, KMOD_NONE, std::nullopt},
  };
  // The expected value is itself optional, so one comparison covers both a key with a code and a
  // key that must give none.
  for (const KeyPressCase& c : cases) {
    EXPECT_EQ(keyTextForKeyPress(c.key, c.modifiers), c.expected)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

// Enter needs Alt, while F5, F6, F11 and F12 need Ctrl without Shift or Alt. Num Lock is a lock
// state rather than a held key, so having it on must not hide a command.
TEST(SdlKeyMapTest, TheWindowsOwnKeys) {
  struct HostKeyCase {
    SDL_Keycode key;
    std::uint16_t modifiers;
    std::optional<HostCommand> expected;
  };
  const std::vector<HostKeyCase> cases{
      {SDLK_RETURN, KMOD_LALT, HostCommand::ToggleFullScreen},
      {SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM, HostCommand::ToggleFullScreen},
      {SDLK_RETURN, KMOD_NONE, std::nullopt},
      {SDLK_RETURN, KMOD_LCTRL, std::nullopt},
      {SDLK_F1, KMOD_LALT, std::nullopt},
      {SDLK_F11, KMOD_LCTRL, HostCommand::Slower},
      {SDLK_F12, KMOD_RCTRL | KMOD_NUM, HostCommand::Faster},
      {SDLK_F5, KMOD_LCTRL, HostCommand::KeepPicture},
      {SDLK_F6, KMOD_RCTRL, HostCommand::KeepRecipe},
      {SDLK_F6, KMOD_LCTRL | KMOD_LSHIFT, std::nullopt},
      // Plain, Shift+Ctrl and Alt+Ctrl function keys are the program's.
      {SDLK_F11, KMOD_NONE, std::nullopt},
      {SDLK_F12, KMOD_LCTRL | KMOD_LSHIFT, std::nullopt},
      {SDLK_F5, KMOD_LCTRL | KMOD_LALT, std::nullopt},
  };
  for (const HostKeyCase& c : cases) {
    EXPECT_EQ(hostCommandFor(c.key, c.modifiers), c.expected)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

std::vector<KeyText> typed(std::string_view utf8) {
  return typedKeys(utf8);
}

// One string may hold several characters, and the result keeps their order. A character outside
// the code page drops out alone, without a substitute, so é, ü and ½ still come out as 130, 129
// and 171.
TEST(SdlKeyMapTest, TypedTextBecomesCodePage437Characters) {
  EXPECT_EQ(typed("J"), std::vector<KeyText>{KeyText::character('J')});
  EXPECT_EQ(typed("a1 /"),
            (std::vector<KeyText>{KeyText::character('a'), KeyText::character('1'),
                                  KeyText::character(' '), KeyText::character('/')}));
  // é, ü and ½ are in the code page; the euro sign and the emoji are not and are dropped.
  EXPECT_EQ(typed("\xC3\xA9\xE2\x82\xAC\xC3\xBC\xF0\x9F\x98\x80\xC2\xBD"),
            (std::vector<KeyText>{KeyText::character(130), KeyText::character(129),
                                  KeyText::character(171)}));
}

// Runs the decoder until it reports the end with an empty optional. Bad bytes leave no entry in
// the result, so a test sees just the characters that survived.
std::vector<char32_t> decoded(std::string_view utf8) {
  Utf8Decoder decoder(utf8);
  std::vector<char32_t> result;
  while (const std::optional<char32_t> c = decoder.next()) result.push_back(*c);
  return result;
}

TEST(SdlKeyMapTest, MalformedUtf8IsSkippedWithoutLosingWhatFollows) {
  // The literal is split because b is a hexadecimal digit: written together, \x80b would be read
  // as one escape. The same holds for the letters c to f below.
  EXPECT_EQ(decoded("a\x80"
                    "b"),
            (std::vector<char32_t>{U'a', U'b'}));  // stray byte
  // The lead byte C3 promises one more byte, but b is no continuation byte, so it must be kept as
  // a character of its own and not swallowed.
  EXPECT_EQ(decoded("\xC3"
                    "b"),
            (std::vector<char32_t>{U'b'}));                 // cut short
  EXPECT_EQ(decoded("\xE2\x82"), std::vector<char32_t>{});  // at the end
  // C0 AF would decode to 2F, the slash, which has to be written in one byte.
  EXPECT_EQ(decoded("\xC0\xAF"
                    "c"),
            (std::vector<char32_t>{U'c'}));  // overlong
  // These three bytes would give D800, the first surrogate, which is no character by itself.
  EXPECT_EQ(decoded("\xED\xA0\x80"
                    "d"),
            (std::vector<char32_t>{U'd'}));  // surrogate
  // The bits add up to 110000 hexadecimal, one past the last code point, 10FFFF.
  EXPECT_EQ(decoded("\xF4\x90\x80\x80"
                    "e"),
            (std::vector<char32_t>{U'e'}));  // too large
  EXPECT_EQ(decoded("\xFF\xFE"
                    "f"),
            (std::vector<char32_t>{U'f'}));                                        // no lead
  EXPECT_EQ(decoded("\xF0\x9F\x98\x80"), (std::vector<char32_t>{U'\U0001F600'}));  // four bytes
}

}  // namespace
}  // namespace pluvaro
