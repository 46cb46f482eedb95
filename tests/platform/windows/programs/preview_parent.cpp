// A stand-in for the Screen Saver Settings dialog's little monitor, for the wine tests of
// pluvaro.scr /p: a black borderless window at (200, 150) of 152 x 112 pixels, titled
// "Preview parent", whose handle it prints (in decimal, as Windows writes it on the saver's
// command line) and which it then keeps until a file in its current directory says otherwise:
// "resize" makes it 304 x 224, "close" destroys it and ends the program. It ends by itself after
// two minutes.
#include <windows.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr int left = 200, top = 150;

bool present(const char* name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

}  // namespace

int main() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = L"PreviewParent";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Preview parent",
                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, 152, 112,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  std::fflush(stdout);
  bool resized = false;
  for (int tick = 0; tick < 1200; ++tick) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (!resized && present("resize")) {
      SetWindowPos(window, nullptr, left, top, 304, 224, SWP_NOZORDER);
      resized = true;
    }
    if (present("close")) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  DestroyWindow(window);
  return 0;
}
