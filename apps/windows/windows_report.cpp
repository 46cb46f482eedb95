/*
 * Sends the line to standard error first, then converts it from UTF-8 to UTF-16 for a box that
 * holds the caller until dismissed.
 */
#include "windows_report.hpp"

#include <windows.h>

#include <cstdio>

namespace pluvaro {

void reportToUser(const std::string& executable, const std::string& text, bool messageBox) {
  std::fprintf(stderr, "%s: %s\n", executable.c_str(), text.c_str());
  if (!messageBox) return;
  const std::string line = executable + ": " + text;
  // Length -1 makes the count include the closing null: "a: b" gives 5, and the second call fills
  // exactly those.
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  MessageBoxW(nullptr, wide.c_str(), L"Pluvaro", MB_OK | MB_ICONERROR);
}

}  // namespace pluvaro
