// Reads a dialog of another program as a user sees it, for the wine tests of the screen saver's
// settings dialog: dialog_text TITLE prints, in UTF-8, one line for each control of the visible
// window titled TITLE: its number, a tab and its text, and for a button a tab and whether it is
// checked (0 or 1). Before them, as controls -1 and -2, whether the window takes input (1, or 0
// while a modal dialog that it owns is open) and its owner's handle in decimal (0 for none).
// Exit status 1 when there is no such window.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
  // WM_GETTEXT, unlike GetWindowText, reads a control of another process.
  const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  std::string line = std::to_string(GetDlgCtrlID(control)) + "\t" + utf8(text);
  if (std::wstring(name) == L"Button") {
    line += SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "\t1" : "\t0";
  }
  std::printf("%s\n", line.c_str());
  return TRUE;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 2) return 2;
  const HWND dialog = FindWindowW(nullptr, arguments[1]);
  if (dialog == nullptr || !IsWindowVisible(dialog)) return 1;
  std::printf("-1\t%d\n", IsWindowEnabled(dialog) ? 1 : 0);
  std::printf("-2\t%llu\n", static_cast<unsigned long long>(
                                reinterpret_cast<std::uintptr_t>(GetWindow(dialog, GW_OWNER))));
  EnumChildWindows(dialog, printControl, 0);
  return 0;
}
