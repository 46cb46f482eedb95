// The web page's keydown events as PC key texts or as the page's own actions.
#include "platform/devices/web/web_key_map.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pluvaro {
namespace {

constexpr bool none = false, shift = true, ctrl = true, alt = true, meta = true;

struct BrowserKeyCase {
  BrowserKey press;
  std::optional<KeyText> text;
  std::optional<HostCommand> command = std::nullopt;
};

std::string describe(const BrowserKey& press) {
  return std::string(press.key) + (press.shift ? " shift" : "") + (press.ctrl ? " ctrl" : "") +
         (press.alt ? " alt" : "") + (press.meta ? " meta" : "");
}

TEST(WebKeyMapTest, KeysGiveTheWindowsKeyTextsAndThePagesActions) {
  const std::vector<BrowserKeyCase> cases{
      {{"Enter"}, keys::Enter},
      {{"Escape"}, keys::Esc},
      {{"Backspace"}, keys::Backspace},
      {{"Tab"}, keys::Tab},
      {{"Tab", shift}, KeyText::extended(15)},
      {{"F1"}, keys::F1},
      {{"F10"}, keys::F10},
      {{"F12"}, keys::F12},
      {{"F1", shift}, KeyText::extended(84)},
      {{"F1", none, ctrl}, KeyText::extended(94)},
      {{"F1", none, ctrl, alt}, KeyText::extended(104)},
      {{"ArrowUp"}, keys::Up},
      {{"ArrowDown"}, keys::Down},
      {{"ArrowLeft", none, ctrl}, KeyText::extended(115)},
      {{"PageDown"}, keys::PgDn},
      {{"Delete"}, keys::Del},
      // Typed characters in code page 437, the keypad's included (they arrive as their digit
      // with Num Lock on and as the cursor block's names with it off).
      {{"j"}, KeyText::character('j')},
      {{"J", shift}, KeyText::character('J')},
      {{" "}, KeyText::character(' ')},
      {{"7"}, KeyText::character('7')},
      {{"*"}, KeyText::character('*')},
      {{"Home"}, keys::Home},
      {{"\xC3\xA9"}, KeyText::character(0x82)},  // é
      {{"\xE2\x82\xAC"}, std::nullopt},          // € is not in the code page
      // Ctrl+letter gives the control codes; Ctrl+Alt (AltGr) types the character.
      {{"a", none, ctrl}, KeyText::character(1)},
      {{"Z", shift, ctrl}, KeyText::character(26)},
      {{"1", none, ctrl}, std::nullopt},
      {{"@", none, ctrl, alt}, KeyText::character('@')},
      // Keys without a PC code, and the system's own shortcuts.
      {{"Shift", shift}, std::nullopt},
      {{"Dead"}, std::nullopt},
      {{"Unidentified"}, std::nullopt},
      {{"r", none, none, none, meta}, std::nullopt},
      // The page's own keys.
      {{"Enter", none, none, alt}, std::nullopt, HostCommand::ToggleFullScreen},
      {{"F11", none, ctrl}, std::nullopt, HostCommand::Slower},
      {{"F12", none, ctrl}, std::nullopt, HostCommand::Faster},
      {{"F5", none, ctrl}, std::nullopt, HostCommand::KeepPicture},
      {{"F5"}, keys::F5},
      {{"F6", none, ctrl}, std::nullopt, HostCommand::KeepRecipe},
  };
  for (const BrowserKeyCase& c : cases) {
    const KeyMeaning meaning = meaningOf(c.press);
    EXPECT_EQ(meaning.text, c.text) << describe(c.press);
    EXPECT_EQ(meaning.command, c.command) << describe(c.press);
    EXPECT_EQ(meaning.meansAnything(), c.text.has_value() || c.command.has_value())
        << describe(c.press);
  }
}

}  // namespace
}  // namespace pluvaro
