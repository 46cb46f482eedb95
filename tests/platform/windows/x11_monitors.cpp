// x11_monitors NAME X Y WIDTH HEIGHT [NAME X Y WIDTH HEIGHT]...: divides the screen of $DISPLAY
// into these RandR monitors, the first the main one with the screen's output, and holds them
// until it is killed: the X server drops monitors made this way when their client leaves.
// Xinerama reports them as its heads, which is how wine (without XRandR) shows them to Windows
// programs as monitors. Says "ready" once the server has them.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 1) % 5 != 0) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr || resources->noutput < 1) return 1;
  for (int at = 1; at + 4 < argc; at += 5) {
    const bool main = at == 1;
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, main ? 1 : 0);
    if (main) monitor->outputs[0] = resources->outputs[0];
    monitor->name = XInternAtom(display, argv[at], False);
    monitor->primary = main ? True : False;
    monitor->automatic = False;
    monitor->x = std::atoi(argv[at + 1]);
    monitor->y = std::atoi(argv[at + 2]);
    monitor->width = std::atoi(argv[at + 3]);
    monitor->height = std::atoi(argv[at + 4]);
    // At 96 dpi.
    monitor->mwidth = monitor->width * 254 / 960;
    monitor->mheight = monitor->height * 254 / 960;
    XRRSetMonitor(display, root, monitor);
    XRRFreeMonitors(monitor);
  }
  XRRFreeScreenResources(resources);
  XSync(display, False);
  std::puts("ready");
  std::fflush(stdout);
  pause();
  return 0;
}
