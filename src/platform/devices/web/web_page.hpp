#pragma once
// The functions of web_page.js, the browser's side of the web host.
#include <cstdint>

extern "C" {
// Suspends the program for `millis` (below 1: only until the browser has handled what is
// waiting).
void pluvaro_sleep(double millis);
// Whether the page can be seen (its tab is not hidden).
int pluvaro_page_visible();
// The canvas's size on the display in device pixels, as the page last measured it (on a resize,
// not at every call).
void pluvaro_canvas_size(int* width, int* height);
// Shows the picture in the canvas, sized `drawableWidth` x `drawableHeight`: `pixels` are its
// `width` x `height` RGBA pixels, of which only the rectangle of rows `firstRow` to firstRow +
// rowCount - 1 and columns `firstColumn` to firstColumn + columnCount - 1 changed since the last
// call; the page copies that rectangle to its picture and draws it
// enlarged scaleX x scaleY (nearest neighbour) with the picture's top left at (left, top).
// `whole`: the canvas's size or the picture's place changed, so the black bars and the whole
// picture are drawn. `emulatedMillis` is the emulated PC's time of the picture, which the page
// shows to whoever watches it.
void pluvaro_canvas_present(const std::uint8_t* pixels, int width, int height, int firstRow,
                            int rowCount, int firstColumn, int columnCount, int drawableWidth,
                            int drawableHeight, int left, int top, int scaleX, int scaleY,
                            int whole, double emulatedMillis);
// Offers RGBA pixels as a PNG download named `name`.
void pluvaro_download_picture(const std::uint8_t* pixels, int width, int height, const char* name);
// Offers the text as a download named `name`.
void pluvaro_download_text(const char* text, const char* name);
// The page's address's fragment (after its '#'): its length in bytes, and at most `capacity` of
// them copied to `buffer`.
int pluvaro_address_fragment(char* buffer, int capacity);
// Shows the link that replays the session up to the picture `name`: the page with `fragment`.
void pluvaro_offer_replay(const char* fragment, const char* name);
// Asks for full screen, or leaves it. Works only while the page handles a user's event.
void pluvaro_toggle_fullscreen();
// Shows the host's status line in the page's title and its message (when not empty) over the
// canvas, until the status comes without it.
void pluvaro_show_status(const char* line, const char* message);
// The settings file's bytes in the page's storage as the page was loaded: the count copied (at
// most `capacity`), or -1 when the storage held none.
int pluvaro_storage_read(std::uint8_t* buffer, int capacity);
void pluvaro_storage_write(const std::uint8_t* bytes, int size);
// The replay of a replay link has reached its picture, where it ended the program.
void pluvaro_replay_reached();
// The program has ended with `status`; `report` is its error report, or empty.
void pluvaro_program_ended(int status, const char* report);
}
