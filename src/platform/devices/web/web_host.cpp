/*
 * Runs the paced host on the browser's clock and events. The key handler, called while the program
 * is suspended, queues text in typed_ and a net count in speedSteps_; pumpInput() yields to the
 * page first, then plays both into the base class and requests a redraw where needed. The handler
 * holds a raw pointer to the host, so detach(), or at the latest the destructor, removes it.
 */
#include "platform/devices/web/web_host.hpp"

#include <emscripten/emscripten.h>

#include "platform/devices/web/web_page.hpp"
#include "platform/shared/keyboard/browser_key_map.hpp"
#include "platform/shared/pacing/local_time.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t framePeriodNanos = 16'666'667;

}  // namespace

std::uint64_t BrowserClock::nowNanos() {
  return static_cast<std::uint64_t>(emscripten_get_now() * 1e6);
}

void BrowserClock::sleepForNanos(std::uint64_t nanos) {
  pluvaro_sleep(static_cast<double>(nanos) / 1e6);
  lastYieldNanos_ = nowNanos();
}

void BrowserClock::yieldIfDue(std::uint64_t periodNanos) {
  // lastYieldNanos_ starts at 0, so the first call yields once the page's clock has reached one
  // period. A sleep of 0 still suspends the program until waiting events are handled.
  if (nowNanos() - lastYieldNanos_ >= periodNanos) sleepForNanos(0);
}

WebHost::WebHost() : PacedHost(clock_, framePeriodNanos) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKeyDown);
  emscripten_set_dblclick_callback("#screen", this, EM_FALSE, &onDoubleClick);
  listening_ = true;
  speedShown(speedStatus(), false);
}

WebHost::~WebHost() {
  stopListening();
}

// Does nothing on a second call, as when the destructor follows detach().
void WebHost::stopListening() {
  if (!listening_) return;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_dblclick_callback("#screen", nullptr, EM_FALSE, nullptr);
  listening_ = false;
}

void WebHost::detach() {
  stopListening();
  // The last drawing needs link().screen, so an unattached host stops here, with the handlers
  // already removed.
  if (!attached()) return;
  presentFrame(link().screen, true);
  settings_.sync();
}

std::uint64_t WebHost::wallTimeOfDayMicros() {
  return localTimeOfDayMicros();
}

EM_BOOL WebHost::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  return static_cast<WebHost*>(host)->handleKey(*event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebHost::onDoubleClick(int, const EmscriptenMouseEvent*, void*) {
  pluvaro_toggle_fullscreen();
  return EM_TRUE;
}

// Runs in the page's event handler while the program is suspended: keys and speed changes wait
// for the next frame, and what needs the user's gesture (full screen, a download) is done at
// once.
bool WebHost::handleKey(const EmscriptenKeyboardEvent& event) {
  const KeyMeaning meaning = meaningOf({.key = event.key,
                                        .shift = event.shiftKey != 0,
                                        .ctrl = event.ctrlKey != 0,
                                        .alt = event.altKey != 0,
                                        .meta = event.metaKey != 0});
  // Held keys send repeats: they would flip full screen back and forth or download many pictures,
  // while speed steps and text accept them.
  const bool first = event.repeat == 0;
  switch (meaning.action) {
    case PageAction::ToggleFullscreen:
      if (first) pluvaro_toggle_fullscreen();
      break;
    case PageAction::Slower:
      // Opposite steps cancel: two faster and one slower before the next frame leave 1, which
      // pumpInput() plays as a single fasterSpeed().
      --speedSteps_;
      break;
    case PageAction::Faster:
      ++speedSteps_;
      break;
    case PageAction::KeepPicture:
      if (first && attached()) canvas_.downloadPicture(link().screen, true);
      break;
    case PageAction::None:
      if (meaning.text) typed_.push_back(*meaning.text);
      break;
  }
  return meaning.taken();
}

void WebHost::pumpInput() {
  // The pacing sleeps only while the emulated PC is ahead; behind, or at the fastest step, the
  // page still gets its turn once per displayed frame.
  clock_.yieldIfDue(framePeriodNanos);
  for (const KeyText& key : typed_) typeKey(key);
  typed_.clear();
  for (; speedSteps_ > 0; --speedSteps_) fasterSpeed();
  for (; speedSteps_ < 0; ++speedSteps_) slowerSpeed();
  const bool nowVisible = visible();
  // Becoming visible asks for a redraw once, not at every visible frame, so wasVisible_ must keep
  // its old value until after this test.
  if ((nowVisible && !wasVisible_) || canvas_.resized()) requestRedraw();
  wasVisible_ = nowVisible;
  settings_.sync();
}

bool WebHost::visible() const {
  return pluvaro_page_visible() != 0;
}

void WebHost::presentFrame(const Screen& screen, bool blinkLit) {
  canvas_.present(screen, blinkLit, static_cast<double>(emulatedPc().nowNanos()) / 1e6);
}

void WebHost::speedShown(const std::string& status, bool byUser) {
  pluvaro_show_speed(status.c_str(), byUser ? 1 : 0);
}

}  // namespace pluvaro
