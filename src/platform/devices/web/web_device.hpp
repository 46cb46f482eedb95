#pragma once
// What it offers:
//   host keys     all five: full screen, slower, faster, download the picture, and with its recipe
//   graphics      every mode
//   keyboard      the page's keys
//   full screen   Alt+Enter or a double click, asked for by the page itself
//   status line   handed to the page, which shows it
//   frame period  1/60 s
//
// The web page as a paced host's device: the screen drawn into the page's canvas, keys from the
// page's keyboard events, pluvaro.cfg in the page's storage. The program's loops never return,
// so the page gets its turn at the frame boundaries (the pacing's sleeps on BrowserClock, and
// at least once per displayed frame when there is nothing to sleep) by suspending the whole
// program (emscripten's Asyncify) until the browser has had it.
//
// The page's host keys (Alt+Enter or a double click for full screen, Ctrl+F11 and Ctrl+F12 for
// the speed, Ctrl+F5 to download the picture, Ctrl+F6 its recipe too) never reach the program.
// Full screen needs the user's gesture, so the page asks for it while it handles the key; the
// others go to the paced host with the next pump, which keeps pictures with keeper().
#include <cstdint>
#include <optional>
#include <string>

#include <emscripten/html5.h>

#include "platform/devices/web/browser_clock.hpp"
#include "platform/devices/web/stored_settings.hpp"
#include "platform/devices/web/web_picture.hpp"
#include "platform/devices/web/web_picture_keeper.hpp"
#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class WebDevice final : public HostDevice {
 public:
  // On the settings in the page's storage, or on those of a replayed session.
  explicit WebDevice(BrowserClock& clock,
                     const std::optional<ReplayedSettings>& replayed = std::nullopt);
  ~WebDevice() override;
  WebDevice(const WebDevice&) = delete;
  WebDevice& operator=(const WebDevice&) = delete;

  DeviceFacts facts() const override { return {}; }
  DeviceInput pump() override;
  bool visible() const override;
  bool present(const Screen& screen, const Frame& frame) override;
  bool showStatus(const HostStatus& status) override;
  // Draws the program's last screen and stores its file one last time.
  void finish(const Screen& last, const Frame& frame) override;

  // The fragment of the page's address: a replay link's session, or empty.
  static std::string addressFragment();
  // The pictures of Ctrl+F5 and Ctrl+F6 as downloads, for the paced host.
  PictureKeeper& keeper() { return keeper_; }
  // The settings file as the program finds it at the start, for the recipes.
  StartupSettings startupSettings() const { return settings_.startup(); }

 private:
  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* device);
  static EM_BOOL onDoubleClick(int, const EmscriptenMouseEvent*, void*);
  bool handleKey(const EmscriptenKeyboardEvent& event);
  void stopListening();

  BrowserClock& clock_;
  WebPicture picture_;
  StoredSettings settings_;
  WebPictureKeeper keeper_;
  bool listening_ = false;
  // What the page's events brought while the program was suspended, for the next pump.
  DeviceInput waiting_;
};

}  // namespace pluvaro
