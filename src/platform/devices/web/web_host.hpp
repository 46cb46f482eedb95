#pragma once
// The host in a web page: the screen drawn into the page's canvas, keys from the page's keyboard
// events, pluvaro.cfg in the page's storage, on the emulated PC of the other real hosts. The
// program's loops never return, so the host yields to the browser at the frame boundaries (the
// pacing's sleeps, and at least once per displayed frame when there is nothing to sleep) by
// suspending the whole program (emscripten's Asyncify) until the browser has had its turn.
//
// The page's own keys (Alt+Enter or a double click for full screen, Ctrl+F11 and Ctrl+F12 for
// the speed, Ctrl+F5 to download the picture) never reach the program.
#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "platform/devices/web/canvas_view.hpp"
#include "platform/devices/web/stored_settings.hpp"
#include "platform/shared/pacing/paced_host.hpp"

namespace pluvaro {

// The browser's clock; its sleeps suspend the program and let the page run.
class BrowserClock final : public WallClock {
 public:
  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;
  // Lets the browser have its turn when it has not had one for `periodNanos`.
  void yieldIfDue(std::uint64_t periodNanos);

 private:
  std::uint64_t lastYieldNanos_ = 0;
};

class WebHost final : public PacedHost {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool canShowMode(int) const override { return true; }
  // Draws the program's last screen and stores its file one last time.
  void detach() override;

 protected:
  std::uint64_t wallTimeOfDayMicros() override;
  void pumpInput() override;
  bool visible() const override;
  void presentFrame(const Screen& screen, bool blinkLit) override;
  void speedShown(const std::string& status, bool byUser) override;

 private:
  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* host);
  static EM_BOOL onDoubleClick(int, const EmscriptenMouseEvent*, void*);
  bool handleKey(const EmscriptenKeyboardEvent& event);
  void stopListening();

  BrowserClock clock_;
  CanvasView canvas_;
  StoredSettings settings_;
  bool listening_ = false;
  // What the page's events brought while the program was suspended, for the next frame.
  std::vector<KeyText> typed_;
  int speedSteps_ = 0;  // faster (positive) or slower
  bool wasVisible_ = true;
};

}  // namespace pluvaro
