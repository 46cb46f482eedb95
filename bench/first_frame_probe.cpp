// How soon a screen saver shows its first frame, as a screen-saver system would see it: on the X
// display of DISPLAY, a 640 x 480 window of a background colour that no first frame has (pure
// magenta) is made and mapped, the saver is started with --window-id and that window, and the
// window's middle pixel is read about every 0.2 ms until it is no longer magenta. Prints the
// milliseconds from the start of the saver's process to then, and ends the saver with SIGTERM.
// The yardstick of bench/begin_first_frame.
// Usage: first_frame_probe SAVER [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: first_frame_probe SAVER [ARGUMENT...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_frame_probe: cannot open the X display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  constexpr unsigned long magenta = 0xFF00FF;  // a 24-bit TrueColor visual's pixel value
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0, 0, magenta);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }

  const std::string id = std::to_string(window);
  std::vector<char*> command(argv + 1, argv + argc);
  std::string idOption = "--window-id";
  command.push_back(idOption.data());
  command.push_back(const_cast<char*>(id.c_str()));
  command.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  const pid_t saver = fork();
  if (saver == 0) {
    execv(command[0], command.data());
    _exit(127);
  }
  double millis = -1;
  while (millis < 0) {
    XImage* pixel = XGetImage(display, window, 320, 240, 1, 1, AllPlanes, ZPixmap);
    const bool shown = pixel != nullptr && (XGetPixel(pixel, 0, 0) & 0xFFFFFF) != magenta;
    if (pixel != nullptr) XDestroyImage(pixel);
    const auto now = std::chrono::steady_clock::now();
    if (shown) millis = std::chrono::duration<double, std::milli>(now - started).count();
    if (now - started > std::chrono::seconds(60)) break;
    if (waitpid(saver, nullptr, WNOHANG) == saver) {
      std::fputs("first_frame_probe: the saver ended before its first frame\n", stderr);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(saver, SIGTERM);
  waitpid(saver, nullptr, 0);
  XCloseDisplay(display);
  if (millis < 0) {
    std::fputs("first_frame_probe: no frame within 60 s\n", stderr);
    return 1;
  }
  std::printf("%.1f\n", millis);
  return 0;
}
