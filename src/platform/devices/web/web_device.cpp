/*
 * Connects the page's events, canvas and storage to the host's loop. Event handlers run while the
 * program is suspended and put keys and commands into waiting_; pump() first gives the browser its
 * turn, then hands over what has gathered and stores changed settings. Full screen goes straight
 * to the page instead. finish() ends the listening, draws the last screen and stores the settings
 * once more.
 */
#include "platform/devices/web/web_device.hpp"

#include <utility>

#include "platform/devices/web/web_key_map.hpp"
#include "platform/devices/web/web_page.hpp"
#include "services/screen.hpp"

namespace pluvaro {

WebDevice::WebDevice(BrowserClock& clock, const std::optional<ReplayedSettings>& replayed)
    : clock_(clock),
      settings_(replayed ? StoredSettings(*replayed) : StoredSettings()),
      keeper_(picture_) {
  // The keydown callback gets `this` as its user data, so the device must stay at its address
  // until stopListening() has removed it.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKeyDown);
  emscripten_set_dblclick_callback("#screen", this, EM_FALSE, &onDoubleClick);
  listening_ = true;
}

std::string WebDevice::addressFragment() {
  std::string fragment(256, '\0');
  int size = pluvaro_address_fragment(fragment.data(), static_cast<int>(fragment.size()));
  // The page returns the fragment's full length even when it copied less. A fragment of 300 bytes
  // fills the first 256, so the buffer grows to 301 and is filled again; the last resize cuts it
  // to 300.
  if (size >= static_cast<int>(fragment.size())) {
    fragment.resize(static_cast<std::size_t>(size) + 1);
    size = pluvaro_address_fragment(fragment.data(), static_cast<int>(fragment.size()));
  }
  fragment.resize(static_cast<std::size_t>(size));
  return fragment;
}

WebDevice::~WebDevice() {
  stopListening();
}

void WebDevice::stopListening() {
  // Both finish() and the destructor come here; the second call does nothing.
  if (!listening_) return;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_dblclick_callback("#screen", nullptr, EM_FALSE, nullptr);
  listening_ = false;
}

void WebDevice::finish(const Screen& last, const Frame& frame) {
  stopListening();
  present(last, frame);
  settings_.sync();
}

EM_BOOL WebDevice::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* device) {
  return static_cast<WebDevice*>(device)->handleKey(*event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebDevice::onDoubleClick(int, const EmscriptenMouseEvent*, void*) {
  pluvaro_toggle_fullscreen();
  return EM_TRUE;
}

// Runs in the page's event handler while the program is suspended: keys and the host's other
// commands wait for the next pump, and full screen, which needs the user's gesture, is asked for
// at once.
bool WebDevice::handleKey(const EmscriptenKeyboardEvent& event) {
  const KeyMeaning meaning = meaningOf({.key = event.key,
                                        .shift = event.shiftKey != 0,
                                        .ctrl = event.ctrlKey != 0,
                                        .alt = event.altKey != 0,
                                        .meta = event.metaKey != 0});
  if (meaning.text) waiting_.keys.push_back(*meaning.text);
  // The result tells the browser whether the key was taken: false leaves it the key's own action.
  if (!meaning.command) return meaning.meansAnything();
  const HostCommand command = *meaning.command;
  // A held key's repeats are dropped for such a command but still count as taken, or the browser
  // would act on them.
  if (event.repeat != 0 && !repeatsWhenHeld(command)) return true;
  switch (command) {
    case HostCommand::ToggleFullScreen:
      pluvaro_toggle_fullscreen();
      break;
    default:
      waiting_.commands.push_back(command);
      break;
  }
  return true;
}

DeviceInput WebDevice::pump() {
  // The pacing sleeps only while the emulated PC is ahead; behind, or at the fastest step, the
  // page still gets its turn once per displayed frame.
  clock_.yieldIfDue(facts().framePeriodNanos);
  // Taken after the yield, so that keys which arrived during it belong to this pump; waiting_ is
  // left empty for the next.
  DeviceInput input = std::exchange(waiting_, {});
  input.resized = picture_.resized();
  settings_.sync();
  return input;
}

bool WebDevice::visible() const {
  return pluvaro_page_visible() != 0;
}

bool WebDevice::present(const Screen& screen, const Frame& frame) {
  picture_.present(screen, frame.blinkLit, static_cast<double>(frame.emulatedNanos) / 1e6);
  return false;
}

bool WebDevice::showStatus(const HostStatus& status) {
  pluvaro_show_status(status.line.c_str(), status.message.c_str());
  return false;
}

}  // namespace pluvaro
