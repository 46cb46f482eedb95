#pragma once
// The Windows build's programs under wine, each test on a virtual X display of its own, in the
// prefix that the wine fixture booted (WINEPREFIX, set by ctest for these tests). When the
// desktop goes, so does every wine process of the prefix (`wineserver -k`), before its display.
// A desktop of several monitors divides its display into RandR monitors, which wine sees through
// Xinerama once it is told not to use XRandR (whose outputs Xvfb has only one of).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {

// An executable or file of the Windows build (the windows preset's build directory).
std::filesystem::path windowsBuildFile(const std::string& relative);

class WineDesktop {
 public:
  // On a virtual display of 1024 x 768 pixels, or of `width` x `height`.
  WineDesktop() : WineDesktop(1024, 768) {}
  WineDesktop(int width, int height);
  // On the monitors `monitors` of one virtual display that just holds them all, in X's
  // coordinates (from the display's top left corner), the first the main one.
  explicit WineDesktop(const std::vector<Rectangle>& monitors);
  ~WineDesktop();
  WineDesktop(const WineDesktop&) = delete;
  WineDesktop& operator=(const WineDesktop&) = delete;

  XvfbDisplay& display() { return display_; }
  const std::filesystem::path& prefix() const { return prefix_; }
  // The user's %APPDATA% (Roaming) inside the prefix.
  std::filesystem::path appData() const;
  // C:\ of the prefix.
  std::filesystem::path driveC() const { return prefix_ / "drive_c"; }

  // Starts `program` (a Windows executable) with `arguments` under wine in `directory`; its
  // standard error (and wine's) goes to `log`, its standard output to `output`.
  std::unique_ptr<ChildProcess> start(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& directory,
                                      const std::filesystem::path& log,
                                      const std::filesystem::path& output = "/dev/null");
  // Runs it to its end; its exit status, or -1 when it was still running after `timeout`.
  int run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::filesystem::path& directory,
          std::chrono::milliseconds timeout = std::chrono::seconds(60));

  // The value `name` of the registry key `key` as `reg query` shows it (a DWORD as 0x...), or
  // nothing when there is none.
  std::optional<std::string> registryValue(const std::string& key, const std::string& name);

  // Sets the DWORD `name` of the registry key `key` to `value`, or deletes it for nothing.
  void setRegistryDword(const std::string& key, const std::string& name,
                        std::optional<std::uint32_t> value);
  // Has pluvaro.scr begin at the first picture, as pluvaro-sim does, so that what it shows can be
  // compared with pluvaro-sim's (the settings dialog's choice; by default it begins at random).
  void beginSaverAtTheFirstPicture() {
    setRegistryDword("HKCU\\Software\\Pluvaro", "BeginAtRandom", 0);
  }

  // Waits (at most 30 s) until every program of the prefix has ended: an uninstaller runs on
  // in a copy of itself after the one started has ended.
  void waitForAllPrograms();

  // The X window of a wine program whose title is `title`, once it is mapped.
  std::optional<std::string> findWindow(const std::string& title);

 private:
  ChildOptions options(const std::filesystem::path& directory,
                       const std::filesystem::path& log) const;

  // Runs `command` under wine and waits for its end.
  void runQuietly(const std::vector<std::string>& command);
  void setUseOfXRandR(bool use);

  std::filesystem::path prefix_;
  XvfbDisplay display_;
  TempDir scratch_;
  std::unique_ptr<ChildProcess> monitors_;  // holds the monitors while the desktop lasts
};

}  // namespace pluvaro::testing
