#pragma once
// A Win32 window that shows the screen's picture, in the three places Pluvaro runs on Windows:
// the screen saver's windows, one over each monitor (topmost, no cursor), the live preview as a
// child of the Screen Saver Settings dialog's little monitor, and the window of pluvaro.exe with
// its title, icon and full screen. The messages of all of them are read on the logic's thread by
// readMessages(); drainInput() hands over what they brought each window.
#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/windows/saver_windows.hpp"
#include "platform/devices/windows/scr_wake.hpp"
#include "platform/devices/windows/windows_picture.hpp"
#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class WindowsWindow {
 public:
  enum class Role { Saver, Preview, Window };
  // The window class of every Pluvaro window, by which one program finds another's.
  static constexpr wchar_t className[] = L"PluvaroPicture";

  // A key press (WM_KEYDOWN, WM_SYSKEYDOWN) or a typed character (WM_CHAR) of the window.
  struct KeyEvent {
    bool character = false;  // a WM_CHAR: `code` is its UTF-16 unit, else the virtual key
    std::uint32_t code = 0;
    HeldModifiers held;
    bool numLock = false;
    bool repeat = false;
  };

  // Opens the preview or the window; `parent` is the preview's parent, or the window's
  // owner (or nullptr). Nothing, with the reason in `why`, when it cannot be made.
  static std::unique_ptr<WindowsWindow> open(Role role, HWND parent, std::string& why);
  // Opens one of the saver's windows over `area`, in the foreground when `front`; `wake`, shared
  // by all of them, decides whether a mouse move or another program ends the saver.
  static std::unique_ptr<WindowsWindow> openSaver(ScreenArea area, bool front, ScrWake& wake,
                                                  std::string& why);
  ~WindowsWindow();
  WindowsWindow(const WindowsWindow&) = delete;
  WindowsWindow& operator=(const WindowsWindow&) = delete;

  // Reads the waiting messages of every window of the thread; whether they asked it to end
  // (WM_QUIT).
  static bool readMessages();
  // What the messages read brought this window: the window gone (closed, its parent gone, or
  // for the saver the user back) or to be drawn anew (exposed, resized or moved), its keys (the
  // saver's windows take none) appended to `keys` for the device to translate.
  DeviceInput drainInput(std::vector<KeyEvent>& keys);
  // Whether the monitors changed (WM_DISPLAYCHANGE) since the last call: the saver's windows
  // are laid out again.
  bool drainDisplayChange() { return std::exchange(displayChanged_, false); }
  bool visible() const;
  // Draws the shown picture at the window's layout: all of it when `whole`, else `changed`.
  void present(const ShownPicture& shown, std::span<const PictureBand> changed, bool whole);
  // The saver's window over `area`, which is now its monitor's.
  void moveTo(ScreenArea area);
  // The window's title, from UTF-8.
  void setTitle(const std::string& title);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen();
  // Writes `note` over the top left of the picture (full screen, where there is no title).
  void drawNote(const std::string& note);

 private:
  WindowsWindow(Role role, HWND parent) : role_(role), parent_(parent) {}
  static std::unique_ptr<WindowsWindow> create(Role role, HWND parent, ScrWake* wake, DWORD style,
                                               DWORD extendedStyle, ScreenArea area,
                                               std::string& why);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  void followParent();
  void keyEvent(bool character, WPARAM code, LPARAM flags);

  Role role_;
  HWND parent_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  WindowsPicture picture_;
  ScrWake* wake_ = nullptr;     // the saver's, shared by its windows
  DeviceInput input_;           // what the messages brought since the last drainInput, but the keys
  std::vector<KeyEvent> keys_;  // the keys since the last drainInput
  bool displayChanged_ = false;
  bool fullscreen_ = false;
  RECT windowedPlace_{};  // where the window stood before it went full screen
};

}  // namespace pluvaro
