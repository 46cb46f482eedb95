#pragma once
// A Win32 window that shows the screen's picture, in the three places Pluvaro runs on Windows:
// the screen saver's window over the whole virtual screen (every monitor, topmost, no cursor),
// the live preview as a child of the Screen Saver Settings dialog's little monitor, and the
// window of pluvaro.exe with its title, icon and full screen.
// Its messages are read on the logic's thread by pump(), which says what they brought.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/windows/gdi_picture.hpp"
#include "platform/devices/windows/scr_wake.hpp"
#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class Screen;

class Win32Window {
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

  // Opens the window; `parent` is the preview's parent, or the window's owner (or nullptr).
  // Nothing, with the reason in `why`, when it cannot be made.
  static std::unique_ptr<Win32Window> open(Role role, HWND parent, std::string& why);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Reads the waiting messages: the window gone (closed, its parent gone, or for the saver the
  // user back) or to be drawn anew (exposed, resized or moved), its keys (the saver's windows
  // take none) appended to `keys` for the device to translate.
  DeviceInput pump(std::vector<KeyEvent>& keys);
  bool visible() const;
  void present(const Screen& screen, bool blinkLit, bool whole);
  // The window's title, from UTF-8.
  void setTitle(const std::string& title);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen();
  // Writes `note` over the top left of the picture (full screen, where there is no title).
  void drawNote(const std::string& note);

 private:
  Win32Window(Role role, HWND parent) : role_(role), parent_(parent) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  void followParent();
  void keyEvent(bool character, WPARAM code, LPARAM flags);

  Role role_;
  HWND parent_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  GdiPicture picture_;
  ScrWake wake_;
  DeviceInput input_;           // what the messages brought since the last pump, but the keys
  std::vector<KeyEvent> keys_;  // the keys since the last pump
  bool fullscreen_ = false;
  RECT windowedPlace_{};  // where the window stood before it went full screen
};

}  // namespace pluvaro
