// Another program that takes the foreground, for the wine tests of what ends pluvaro.scr /s: a
// window at (100, 100) of 320 x 240 pixels, titled "Key recorder", which brings itself to the
// front as it opens and appends every character typed into it to the file "keys" in its current
// directory. It ends when a file "close" appears there, or by itself after two minutes.
#include <windows.h>

#include <cstdio>
#include <filesystem>

namespace {

LRESULT CALLBACK record(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CHAR && w < 0x80) {
    if (std::FILE* keys = std::fopen("keys", "ab")) {
      std::fputc(static_cast<int>(w), keys);
      std::fclose(keys);
    }
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

int main() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = record;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = L"KeyRecorder";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Key recorder",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320, 240, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  SetForegroundWindow(window);
  for (int tick = 0; tick < 1200; ++tick) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::error_code ignored;
    if (std::filesystem::exists("close", ignored)) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  DestroyWindow(window);
  return 0;
}
