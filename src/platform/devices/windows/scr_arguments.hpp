#pragma once
// The command line that Windows gives a screen saver (.scr): "/s" runs it full screen, "/p HWND"
// draws the live preview into the window HWND of the Screen Saver Settings dialog, "/c" (with or
// without the dialog's window as its owner) and no argument at all open the settings. Windows
// and the tools that start savers write them in several forms: "/s", "-s", "/S", "/p 1234",
// "/p:1234", "/c:1234". Plain functions, so that the forms are tested on any system.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pluvaro {

struct ScrArguments {
  enum class Run { FullScreen, Preview, Settings };
  Run run = Run::Settings;
  // The preview's parent window (always there for Preview), or the settings' owner (0: none).
  std::uint64_t window = 0;
  friend bool operator==(const ScrArguments&, const ScrArguments&) = default;
};

// The name of the mutex by which a run of pluvaro.scr finds one like it already running in the
// user's session, which it leaves alone and ends at once (the settings bringing the first's
// window to the front): the full-screen saver, which Windows may start again while it runs, and
// the settings. Previews run one in each dialog that asks: nothing.
std::optional<std::string_view> singleInstanceName(ScrArguments::Run run);

// Nothing when the arguments are none of the forms (an unknown letter, "/p" without a window,
// a window that is not a positive decimal number, anything left over).
std::optional<ScrArguments> parseScrArguments(std::span<const std::string_view> arguments);

}  // namespace pluvaro
