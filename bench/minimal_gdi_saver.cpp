// The yardstick for what the screen saver costs on Windows (bench/wine_saver_cost): the least a
// plain GDI program that shows a 640 x 480 picture can do. It draws into a 640 x 480 window at
// the top left of the screen a 640 x 480 picture of 32-bit pixels, rewritten and sent with
// SetDIBitsToDevice 30 times a second, until its window is closed.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr DWORD framePeriodMillis = 33;

// A pattern that moves from frame to frame, so that every frame really is new.
void paint(std::vector<std::uint32_t>& pixels, std::uint32_t frame) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y * width + x)] =
          ((static_cast<std::uint32_t>(x) + frame) & 0xFFu) << 16 |
          ((static_cast<std::uint32_t>(y) + frame) & 0xFFu) << 8;
    }
  }
}

}  // namespace

int main() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MinimalGdiSaver";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Minimal GDI saver",
                                WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  HDC dc = GetDC(window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::uint32_t frame = 0;; ++frame) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      DispatchMessageW(&message);
    }
    if (!IsWindow(window)) return 0;
    paint(pixels, frame);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info,
                      DIB_RGB_COLORS);
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, framePeriodMillis, QS_ALLINPUT);
  }
}
