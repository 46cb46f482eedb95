#pragma once
// X protocol errors as values the saver looks at, in place of Xlib's default, which prints the
// error and ends the process. Xlib's error handler is one per process and gets no context, so
// the last error's code is kept in this file's one variable; the saver has one connection.
namespace pluvaro {

// Installs the recorder, and a handler for a lost connection that says so in one line on
// standard error and ends the process with status 1 (Xlib allows no return from it).
void recordXErrors();
// The code of the latest X error since the last call (Success, 0, when there was none).
int takeXError();
// Whether `code` says that the window (or what was drawn into) no longer exists.
bool isGoneWindowError(int code);

}  // namespace pluvaro
