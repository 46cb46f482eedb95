/*
 * Lays the saver's settings options over a copy of the user's settings and moves the process into
 * a temporary folder holding that copy. PrivateSettings::enter reads the user's file, makes the
 * folder, forks the keeper and only then writes the copy and changes directory. Saver and keeper
 * share a pipe that carries no data: end of file on it sets off the removal. The settings must be
 * read by relative name only after enter has returned.
 */
#include "private_settings.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "config/config_file_name.hpp"
#include "config/record_text.hpp"
#include "config/setting_records.hpp"
#include "config/settings_file_bytes.hpp"
#include "platform/shared/os/settings_capture.hpp"

namespace pluvaro {
namespace {

void writeRecord(std::string& bytes, int record, const RecordText& text) {
  // Records count from 1 and start four bytes apart, with three bytes of text each: record 7
  // covers bytes 24 to 26, so a shorter file grows to 27 bytes, and byte 27, if present, keeps its
  // value.
  const std::size_t at = 4 * static_cast<std::size_t>(record - 1);
  if (bytes.size() < at + 3) bytes.resize(at + 3, '\0');
  bytes.replace(at, 3, text.data(), 3);
}

}  // namespace

std::string settingsWithOptions(const std::optional<std::string>& userFile,
                                const std::vector<SettingOption>& options) {
  std::string bytes = userFile ? *userFile : defaultSettingsFileBytes();
  // Options apply in order, so the last of two for one record wins; an unknown record number is
  // skipped.
  for (const SettingOption& option : options) {
    const SettingRecord* r = findSettingRecord(option.record);
    if (r == nullptr) continue;
    switch (r->kind) {
      case SettingKind::Integer:
        writeRecord(bytes, option.record,
                    integerRecordText(static_cast<std::int16_t>(option.number)));
        break;
      case SettingKind::Single:
        writeRecord(bytes, option.record, singleRecordText(static_cast<float>(option.number)));
        break;
      case SettingKind::Flag:
        writeRecord(bytes, option.record, fixedRecordText(std::string_view(&option.flag, 1)));
        break;
    }
  }
  return bytes;
}

namespace {

// The keeper: waits until the saver's end closes the lifeline, then removes the folder. It holds
// nothing else of the saver (no terminal, no output for a daemon to wait on) and ignores the stop
// signals that a daemon or a terminal sends to the saver's whole process group.
[[noreturn]] void keepFolder(const std::filesystem::path& folder, int lifeline) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
  if (const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC); nothing >= 0) {
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, standard);
    close(nothing);
  }
  // Nothing is ever written: the read returns when the last write end closes.
  char byte = 0;
  ssize_t got = 0;
  // An interrupted read is not the saver's end; without the retry the folder would go while still
  // in use.
  do {
    got = read(lifeline, &byte, 1);
  } while (got < 0 && errno == EINTR);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Skips the exit handlers and stdio buffers that fork copied from the saver.
  _exit(0);
}

}  // namespace

Result<std::unique_ptr<PrivateSettings>> PrivateSettings::enter(
    const std::vector<SettingOption>& options) {
  const StartupSettings user = captureStartupSettings(configFileName);
  if (!user.unreadable.empty()) {
    std::error_code unknown;
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    return Failure{"cannot read the settings file " + (here / configFileName).string() + ": " +
                   user.unreadable};
  }
  const char* temporary = std::getenv("TMPDIR");
  // Only an absolute TMPDIR counts; mkdtemp then fills in the X's in this same string, so later
  // uses have the real name.
  std::string folder = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                       "/pluvaro-saver-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    return Failure{"cannot make a folder for the settings options (" + folder +
                   "): " + std::strerror(errno)};
  }
  int lifeline[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    const std::string why = std::strerror(errno);
    rmdir(folder.c_str());
    return Failure{"cannot make a folder for the settings options: " + why};
  }
  const pid_t keeper = fork();
  if (keeper == 0) {
    // While the keeper held its own copy of the write end, it would never see end of file.
    close(lifeline[1]);
    keepFolder(folder, lifeline[0]);
  }
  close(lifeline[0]);
  if (keeper < 0) {
    const std::string why = std::strerror(errno);
    close(lifeline[1]);
    rmdir(folder.c_str());
    return Failure{"cannot make a folder for the settings options: " + why};
  }
  // From here on the keeper removes the folder whatever happens.
  std::unique_ptr<PrivateSettings> made(new PrivateSettings(folder, keeper, lifeline[1]));
  {
    std::ofstream file(made->folder_ / configFileName, std::ios::binary);
    const std::string bytes = settingsWithOptions(user.bytes, options);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush brings out buffered write errors; returning here destroys made, whose destructor
    // waits for the keeper to finish.
    if (!file.flush()) return Failure{"cannot write the settings options to " + folder};
  }
  if (chdir(folder.c_str()) != 0) {
    return Failure{"cannot enter " + folder + ": " + std::strerror(errno)};
  }
  return made;
}

PrivateSettings::~PrivateSettings() {
  // The close comes before the wait: the keeper exits only after end of file, so the reverse order
  // would hang.
  close(lifeline_);
  while (waitpid(keeper_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace pluvaro
