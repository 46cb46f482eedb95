#include "platform/shared/pacing/settings_notes.hpp"

#include "config/config_file_name.hpp"

namespace pluvaro {
namespace {

bool mentions(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The reason at the end of a failure's detail ("...: cannot write record 1: the file is
// read-only" gives "the file is read-only").
std::string lastReason(const std::string& detail) {
  const std::size_t colon = detail.rfind(": ");
  return colon == std::string::npos ? detail : detail.substr(colon + 2);
}

}  // namespace

bool isFileFailure(ErrorCode code) {
  switch (code) {
    case ErrorCode::BadFileNumber:
    case ErrorCode::FileNotFound:
    case ErrorCode::DeviceIoError:
    case ErrorCode::DiskFull:
    case ErrorCode::PermissionDenied:
    case ErrorCode::PathFileAccessError:
      return true;
    default:
      return false;
  }
}

std::string settingsFailureStatus(ErrorCode code, const std::string& detail) {
  const std::string what =
      mentions(detail, "cannot read") ? "settings not read: " : "settings not saved: ";
  if (code == ErrorCode::DiskFull) return what + "the disk is full";
  if (mentions(detail, "read-only")) return what + configFileName + " is read-only";
  if (mentions(detail, "not writable")) {
    return what + "the folder of " + configFileName + " is read-only";
  }
  return what + lastReason(detail);
}

std::string settingsFailureLine(const std::string& executable, const std::string& detail) {
  if (mentions(detail, "cannot read")) {
    return executable + ": some settings could not be read (" + detail +
           "); they were left at their values before";
  }
  return executable + ": the settings were not saved (" + detail +
         "); the changes held for this session only";
}

std::string failedStartExplanation(const ProgramEnd& end, const StartupSettings& atStart,
                                   const std::string& directory) {
  if (end.report.empty() || !isFileFailure(end.failure)) return {};
  const std::string file = std::string(configFileName) + " in " + directory;
  const bool diskFull = end.failure == ErrorCode::DiskFull;
  std::string words;
  if (!atStart.unreadable.empty()) {
    words = file + " is not a settings file Pluvaro can use (" + atStart.unreadable +
            "); remove or rename it, and Pluvaro writes a new one with the default settings";
  } else if (!atStart.bytes) {
    words = diskFull
                ? "there is no room on the disk for the settings file " + file +
                      "; make some room and start Pluvaro again"
                : "Pluvaro keeps its settings in " + std::string(configFileName) +
                      " in the folder it starts in, and may not create that file in " + directory +
                      "; start it in a folder of your own (the desktop entry uses "
                      "~/.config/pluvaro)";
  } else {
    words = file + " holds settings Pluvaro cannot read, and it could not write the defaults " +
            (diskFull ? "over them: the disk is full"
                      : "over them (" + lastReason(end.report.substr(0, end.report.rfind(','))) +
                            "); make the file writable or remove it");
  }
  return "pluvaro: " + words + ".";
}

}  // namespace pluvaro
