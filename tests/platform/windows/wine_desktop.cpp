/*
 * Runs Windows programs under wine on an X display of their own, in the prefix that WINEPREFIX
 * names. Every wine command gets its environment from options(), so that all of them share one
 * display, one prefix and thus one wineserver; the destructor's last command needs only the
 * prefix. The registry outlives the object, so the constructor that divides the display into
 * monitors changes a setting there which the destructor must put back. A program that overruns its
 * time is reported as a test failure without an exception, while a setup that cannot work throws.
 */
#include "wine_desktop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace pluvaro::testing {
namespace {

// An empty value is refused like a missing one, because the tests write to this prefix's registry
// and end all of its programs.
std::filesystem::path prefixFromEnvironment() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') {
    throw std::runtime_error(
        "WINEPREFIX is not set: run the wine tests with ctest --preset windows");
  }
  return prefix;
}

// The size of a display that holds every one of the monitors.
std::pair<int, int> holding(const std::vector<Rectangle>& monitors) {
  // Starting from 1 keeps the size valid for an empty list. Otherwise the furthest right and
  // bottom edges count: 1024 x 768 at (0, 0) beside 800 x 600 at (1024, 0) gives 1824 x 768.
  int width = 1, height = 1;
  for (const Rectangle& monitor : monitors) {
    width = std::max(width, monitor.left + monitor.width);
    height = std::max(height, monitor.top + monitor.height);
  }
  return {width, height};
}

}  // namespace

std::filesystem::path windowsBuildFile(const std::string& relative) {
  std::filesystem::path file = std::filesystem::path(PLUVARO_WINDOWS_DIR) / relative;
  if (!std::filesystem::exists(file)) {
    throw std::runtime_error(file.string() + " is missing: build the windows preset first");
  }
  return file;
}

WineDesktop::WineDesktop(int width, int height)
    : prefix_(prefixFromEnvironment()), display_(width, height) {}

WineDesktop::WineDesktop(const std::vector<Rectangle>& monitors)
    : prefix_(prefixFromEnvironment()),
      display_(holding(monitors).first, holding(monitors).second) {
  std::vector<std::string> command = {PLUVARO_X11_MONITORS_PATH};
  for (const Rectangle& monitor : monitors) {
    for (const int number : {monitor.left, monitor.top, monitor.width, monitor.height}) {
      // Each monitor takes five words, a name and four numbers, after the program's own path. The
      // size is thus 1, 6, 11 and so on just before a monitor's first number, which gives the
      // unique names monitor1, monitor6, monitor11.
      if (command.size() % 5 == 1) command.push_back("monitor" + std::to_string(command.size()));
      command.push_back(std::to_string(number));
    }
  }
  ChildOptions options;
  options.setEnvironment = {display_.environment()};
  options.standardOutput = scratch_ / "monitors";
  options.standardError = scratch_ / "monitors.log";
  // Held in a member so that it outlives the constructor; the destructor also takes it as the sign
  // that the registry setting was changed.
  monitors_ = std::make_unique<ChildProcess>(command, options);
  // Wine must not start before the display is divided, so this waits for the helper's complete
  // line.
  if (!eventually([&] { return readFileBytes(scratch_ / "monitors") == "ready\n"; },
                  std::chrono::seconds(10))) {
    throw std::runtime_error("x11_monitors did not divide the display: " +
                             readFileBytes(scratch_ / "monitors.log"));
  }
  // The next wine programs see them, once the ones that read the setting before have ended.
  setUseOfXRandR(false);
}

void WineDesktop::setUseOfXRandR(bool use) {
  const std::string key = "HKCU\\Software\\Wine\\X11 Driver";
  if (use) {
    runQuietly({"wine", "reg", "delete", key, "/v", "UseXRandR", "/f"});
  } else {
    runQuietly({"wine", "reg", "add", key, "/v", "UseXRandR", "/t", "REG_SZ", "/d", "N", "/f"});
  }
  // Running programs keep the setting they started with, so the server and everything on it is
  // ended. This has to follow the registry command, which starts a server itself.
  runQuietly({"wineserver", "-k"});
}

// Without a value the entry is deleted, which leaves the reading program to its own default; that
// is different from storing 0.
void WineDesktop::setRegistryDword(const std::string& key, const std::string& name,
                                   std::optional<std::uint32_t> value) {
  if (value) {
    runQuietly({"wine", "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d",
                std::to_string(*value), "/f"});
  } else {
    runQuietly({"wine", "reg", "delete", key, "/v", name, "/f"});
  }
}

// Only a command that does not end counts as a failure. The exit status is not looked at, so
// deleting a registry value that does not exist passes without a word.
void WineDesktop::runQuietly(const std::vector<std::string>& command) {
  ChildProcess child(command, options(scratch_.path(), "/dev/null"));
  if (!child.waitFor(std::chrono::seconds(30))) ADD_FAILURE() << command[0] << " still runs";
}

// The members still exist while this body runs, so the registry command can use the display and
// the scratch directory. The server is ended last, and with it whatever programs a test left
// running in the prefix.
WineDesktop::~WineDesktop() {
  // The prefix's other tests have one monitor and XRandR again.
  if (monitors_ != nullptr) setUseOfXRandR(true);
  ChildOptions quiet;
  quiet.setEnvironment = {"WINEPREFIX=" + prefix_.string(), "HOME=" + prefix_.string() + "-home"};
  ChildProcess killer({"wineserver", "-k"}, quiet);
  (void)killer.waitFor(std::chrono::seconds(20));
}

// The user's directory is named after whoever runs wine, so it is found by looking for one other
// than Public. If the users directory cannot be read, the loop has no turns and the path returned
// goes through "unknown".
std::filesystem::path WineDesktop::appData() const {
  std::error_code error;
  for (const auto& user : std::filesystem::directory_iterator(driveC() / "users", error)) {
    if (user.path().filename() != "Public") return user.path() / "AppData" / "Roaming";
  }
  return driveC() / "users" / "unknown" / "AppData" / "Roaming";
}

ChildOptions WineDesktop::options(const std::filesystem::path& directory,
                                  const std::filesystem::path& log) const {
  ChildOptions options;
  // WINEDEBUG=-all keeps wine's own messages out of the log. The empty override for mscoree and
  // mshtml disables both, so wine does not stop to offer its Mono and Gecko installers in a new
  // prefix.
  options.setEnvironment = {display_.environment(), "WINEPREFIX=" + prefix_.string(),
                            "HOME=" + prefix_.string() + "-home", "WINEDEBUG=-all",
                            "WINEDLLOVERRIDES=mscoree,mshtml="};
  // Leaves wine no Wayland session to connect to, so its windows open on this X display.
  options.unsetEnvironment = {"WAYLAND_DISPLAY"};
  options.workingDirectory = directory;
  options.standardError = log;
  return options;
}

std::unique_ptr<ChildProcess> WineDesktop::start(const std::filesystem::path& program,
                                                 const std::vector<std::string>& arguments,
                                                 const std::filesystem::path& directory,
                                                 const std::filesystem::path& log,
                                                 const std::filesystem::path& output) {
  std::vector<std::string> command = {"wine", program.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildOptions childOptions = options(directory, log);
  childOptions.standardOutput = output;
  return std::make_unique<ChildProcess>(command, childOptions);
}

// Gives -1 when the program is still running at the timeout, besides the test failure. For every
// result other than 0 the program's log goes to the test's error output.
int WineDesktop::run(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory, std::chrono::milliseconds timeout) {
  const std::filesystem::path log = scratch_ / "run.log";
  const std::unique_ptr<ChildProcess> child = start(program, arguments, directory, log);
  const std::optional<int> status = child->waitFor(timeout);
  if (!status) ADD_FAILURE() << program << " still runs after " << timeout.count() << " ms";
  if (status.value_or(-1) != 0) std::cerr << readFileBytes(log);
  return status.value_or(-1);
}

std::optional<std::string> WineDesktop::registryValue(const std::string& key,
                                                      const std::string& name) {
  // The value's line: four spaces, the name, four spaces, its type, four spaces, the value.
  const std::string output =
      outputOf({"wine", "reg", "query", key, "/v", name}, options(scratch_.path(), "/dev/null"));
  std::istringstream lines(output);
  // For UseXRandR the line is "    UseXRandR    REG_SZ    N": the prefix is 21 characters long,
  // the next four spaces begin at 23, and the value "N" at 27. A value with no text gives an empty
  // string, a missing one nothing. A REG_DWORD comes back as reg prints it, in hexadecimal: 1 is
  // "0x1".
  const std::string start = "    " + name + "    REG_";
  for (std::string line; std::getline(lines, line);) {
    // The Windows program ends its lines with CR LF, and getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.starts_with(start)) continue;
    const std::size_t value = line.find("    ", start.size());
    return value == std::string::npos ? "" : line.substr(value + 4);
  }
  return std::nullopt;
}

// wineserver -w returns once the prefix's server has ended, which it does by itself after its last
// program; a program that stays open therefore uses up the 30 seconds.
void WineDesktop::waitForAllPrograms() {
  ChildProcess waiter({"wineserver", "-w"}, options(scratch_.path(), "/dev/null"));
  if (!waiter.waitFor(std::chrono::seconds(30))) ADD_FAILURE() << "wine programs still run";
}

std::optional<std::string> WineDesktop::findWindow(const std::string& title) {
  return display_.findWindow(title);
}

}  // namespace pluvaro::testing
