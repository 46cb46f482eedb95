/*
 * Keeps the latest X error until takeXError hands it out and clears it. Errors arrive late, so a
 * caller synchronises with the server before asking about a particular request.
 */
#include "platform/devices/saver/x_errors.hpp"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace pluvaro {
namespace {

int latestError = Success;

int recordError(Display*, XErrorEvent* error) {
  latestError = error->error_code;
  return 0;
}

int connectionLost(Display*) {
  std::fputs("pluvaro-saver: lost the connection to the X display\n", stderr);
  std::_Exit(1);
}

}  // namespace

void recordXErrors() {
  XSetErrorHandler(recordError);
  XSetIOErrorHandler(connectionLost);
}

int takeXError() {
  const int code = latestError;
  latestError = Success;
  return code;
}

bool isGoneWindowError(int code) {
  return code == BadWindow || code == BadDrawable;
}

}  // namespace pluvaro
