#include "platform/devices/windows/windows_window.hpp"

#include <utility>

namespace pluvaro {
namespace {

// The window's first client area: the VGA's 640 x 480.
constexpr int windowWidth = 640, windowHeight = 480;
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
// The icon compiled into the executable (pluvaro.rc).
constexpr int iconResource = 1;

bool registerClass(HINSTANCE instance) {
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // One device context for the window's life, taken once.
    windowClass.style = CS_OWNDC;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowsWindow::className;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpfnWndProc = DefWindowProcW;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

std::wstring wide(const std::string& utf8) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

bool held(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// Wine (which has this export in its ntdll) does not show what one program draws into a child
// window of another program's window; there the preview is a window of its own over the
// parent's area instead, owned by the parent's top-level window so that it stays above it.
bool childrenOfOtherProgramsUnseen() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// The parent's client area: its size, and where it stands on the screen.
RECT parentArea(HWND parent) {
  RECT area{};
  GetClientRect(parent, &area);
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  OffsetRect(&area, origin.x, origin.y);
  return area;
}

}  // namespace

std::unique_ptr<WindowsWindow> WindowsWindow::open(Role role, HWND parent, std::string& why) {
  if (role == Role::Window) {
    RECT area{0, 0, windowWidth, windowHeight};
    AdjustWindowRectEx(&area, windowStyle, FALSE, 0);
    return create(role, parent, nullptr, windowStyle, 0,
                  {CW_USEDEFAULT, CW_USEDEFAULT, area.right - area.left, area.bottom - area.top},
                  why);
  }
  if (!IsWindow(parent)) {
    why = "the preview's parent window is not there";
    return nullptr;
  }
  const RECT area = parentArea(parent);
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (childrenOfOtherProgramsUnseen()) {
    return create(role, parent, nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                  {area.left, area.top, width, height}, why);
  }
  return create(role, parent, nullptr, WS_CHILD, 0, {0, 0, width, height}, why);
}

std::unique_ptr<WindowsWindow> WindowsWindow::openSaver(ScreenArea area, bool front, ScrWake& wake,
                                                        std::string& why) {
  std::unique_ptr<WindowsWindow> window =
      create(Role::Saver, nullptr, &wake, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, area, why);
  if (window == nullptr) return nullptr;
  ShowWindow(window->window_, front ? SW_SHOW : SW_SHOWNA);
  if (front) SetForegroundWindow(window->window_);
  ShowCursor(FALSE);
  UpdateWindow(window->window_);
  return window;
}

std::unique_ptr<WindowsWindow> WindowsWindow::create(Role role, HWND parent, ScrWake* wake,
                                                     DWORD style, DWORD extendedStyle,
                                                     ScreenArea area, std::string& why) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registerClass(instance)) {
    why = "cannot register the window class";
    return nullptr;
  }
  std::unique_ptr<WindowsWindow> window(new WindowsWindow(role, parent));
  window->wake_ = wake;
  // A preview of its own over the parent's area is owned by the parent's top-level window, so
  // that it stays above it.
  const HWND owner =
      role == Role::Preview && (style & WS_CHILD) == 0 ? GetAncestor(parent, GA_ROOT) : parent;
  window->window_ =
      CreateWindowExW(extendedStyle, WindowsWindow::className, L"Pluvaro", style, area.left,
                      area.top, area.width, area.height, owner, nullptr, instance, window.get());
  if (window->window_ == nullptr) {
    why = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  SetWindowLongPtrW(window->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
  SetWindowLongPtrW(window->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
  window->dc_ = GetDC(window->window_);
  if (role != Role::Saver) {
    ShowWindow(window->window_, SW_SHOW);
    UpdateWindow(window->window_);
  }
  return window;
}

WindowsWindow::~WindowsWindow() {
  if (window_ == nullptr) return;
  if (role_ == Role::Saver) ShowCursor(TRUE);
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  ReleaseDC(window_, dc_);
  DestroyWindow(window_);
}

LRESULT CALLBACK WindowsWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<WindowsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->handle(message, w, l);
}

LRESULT WindowsWindow::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window_, &paint);
      EndPaint(window_, &paint);
      input_.redraw = true;
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the picture and its bars cover the whole area
    case WM_DISPLAYCHANGE:
      // The monitors changed: the saver's windows are laid out on them as they are now.
      displayChanged_ = true;
      input_.redraw = true;
      break;
    case WM_SIZE:
    case WM_MOVE:
      input_.redraw = true;
      break;
    case WM_CLOSE:
      input_.gone = true;
      return 0;
    case WM_DESTROY:
      // Destroyed from outside: the dialog that holds the preview closes it with itself.
      input_.gone = true;
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  if (role_ == Role::Saver) {
    switch (message) {
      case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_XBUTTONDOWN:
      case WM_MOUSEWHEEL:
      case WM_MOUSEHWHEEL:
        input_.gone = true;
        return 0;
      case WM_ACTIVATEAPP:
        // Another program in front: the user is back, and the keys go to that program.
        if (wake_->activeProgram(w != FALSE)) input_.gone = true;
        break;
      case WM_MOUSEMOVE: {
        POINT at{};
        GetCursorPos(&at);
        if (wake_->mouseAt(at.x, at.y)) input_.gone = true;
        return 0;
      }
      case WM_SYSCOMMAND:
        // No second screen saver over this one, and no monitor power-down by its request; the
        // system's close ends it.
        if ((w & 0xFFF0) == SC_SCREENSAVE) return 0;
        if ((w & 0xFFF0) == SC_CLOSE) {
          input_.gone = true;
          return 0;
        }
        break;
      default:
        break;
    }
  } else if (role_ == Role::Window) {
    switch (message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Alt+F4 closes the window as everywhere on Windows.
        if (message == WM_SYSKEYDOWN && w == VK_F4) break;
        keyEvent(false, w, l);
        return 0;
      case WM_CHAR:
        keyEvent(true, w, l);
        return 0;
      case WM_SYSCHAR:
        return 0;  // Alt with a key: no menu to open, and no beep
      default:
        break;
    }
  }
  return DefWindowProcW(window_, message, w, l);
}

void WindowsWindow::keyEvent(bool character, WPARAM code, LPARAM flags) {
  KeyEvent event;
  event.character = character;
  event.code = static_cast<std::uint32_t>(code);
  event.held = {.shift = held(VK_SHIFT), .ctrl = held(VK_CONTROL), .alt = held(VK_MENU)};
  event.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
  event.repeat = (flags & (1 << 30)) != 0;
  keys_.push_back(event);
}

bool WindowsWindow::readMessages() {
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return quit;
}

DeviceInput WindowsWindow::drainInput(std::vector<KeyEvent>& keys) {
  if (role_ == Role::Preview) followParent();
  if (window_ == nullptr) input_.gone = true;
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  keys_.clear();
  return std::exchange(input_, {});
}

void WindowsWindow::followParent() {
  if (window_ == nullptr) return;
  if (!IsWindow(parent_)) {
    input_.gone = true;
    return;
  }
  // A child stands at the parent's origin; a window of its own over the parent's area goes
  // where that area is on the screen.
  RECT wanted = parentArea(parent_), place{};
  GetWindowRect(window_, &place);
  if ((GetWindowLongPtrW(window_, GWL_STYLE) & WS_CHILD) != 0) {
    OffsetRect(&wanted, -wanted.left, -wanted.top);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&place), 2);
  }
  if (!EqualRect(&wanted, &place)) {
    MoveWindow(window_, wanted.left, wanted.top, wanted.right - wanted.left,
               wanted.bottom - wanted.top, FALSE);
    input_.redraw = true;
  }
}

bool WindowsWindow::visible() const {
  return window_ != nullptr && IsWindowVisible(window_) && !IsIconic(window_);
}

void WindowsWindow::present(const ShownPicture& shown, std::span<const PictureBand> changed,
                            bool whole) {
  if (window_ == nullptr) return;
  RECT area{};
  GetClientRect(window_, &area);
  picture_.present(dc_, shown, changed, area.right, area.bottom, whole);
  GdiFlush();
}

void WindowsWindow::moveTo(ScreenArea area) {
  if (window_ == nullptr || role_ != Role::Saver) return;
  SetWindowPos(window_, HWND_TOPMOST, area.left, area.top, area.width, area.height, SWP_NOACTIVATE);
  input_.redraw = true;
}

void WindowsWindow::setTitle(const std::string& title) {
  if (window_ != nullptr) SetWindowTextW(window_, wide(title).c_str());
}

void WindowsWindow::toggleFullscreen() {
  if (window_ == nullptr || role_ != Role::Window) return;
  if (!fullscreen_) {
    GetWindowRect(window_, &windowedPlace_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& m = monitor.rcMonitor;
    SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    const RECT& w = windowedPlace_;
    SetWindowLongPtrW(window_, GWL_STYLE, windowStyle | WS_VISIBLE);
    SetWindowPos(window_, HWND_NOTOPMOST, w.left, w.top, w.right - w.left, w.bottom - w.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  fullscreen_ = !fullscreen_;
  input_.redraw = true;
}

void WindowsWindow::drawNote(const std::string& note) {
  if (window_ == nullptr || note.empty()) return;
  const std::wstring text = wide(note);
  SetBkColor(dc_, RGB(0, 0, 0));
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkMode(dc_, OPAQUE);
  TextOutW(dc_, 8, 8, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace pluvaro
