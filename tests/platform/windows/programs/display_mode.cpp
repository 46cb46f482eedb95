// Changes the display mode, as a game or the Display settings do, for the wine tests of what the
// screen saver does when the screens change: display_mode WIDTH HEIGHT sets that mode (which
// the display must offer) and tells whether it could (exit status 0) or not (1).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(std::atoi(argv[1]));
  mode.dmPelsHeight = static_cast<DWORD>(std::atoi(argv[2]));
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const LONG changed = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
  std::fprintf(stderr, "display_mode: ChangeDisplaySettingsEx gives %ld\n", changed);
  return changed == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
