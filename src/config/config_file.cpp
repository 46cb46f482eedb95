#include "config/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/system_files.hpp"

namespace pluvaro {
namespace {

constexpr int recordBytes = 3;
constexpr int recordStride = 4;

std::string fileLocation() {
  std::error_code failed;
  const std::filesystem::path dir = std::filesystem::current_path(failed);
  if (failed) return std::string(configFileName) + " in the current directory";
  return std::string(configFileName) + " in " + dir.string();
}

// The failure, with the file and the reason named for the error report.
Checked<> fail(ErrorCode code, const std::string& reason) {
  return Checked<>::failure(code, fileLocation() + ": " + reason);
}

ErrorCode codeForErrno(int error, ErrorCode otherwise) {
  if (quotaExceeded(error)) return ErrorCode::DiskFull;
  switch (error) {
    case ENOENT:
      return ErrorCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EFBIG:
      return ErrorCode::DiskFull;
    case EIO:
      return ErrorCode::DeviceIoError;
    case EISDIR:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return ErrorCode::PathFileAccessError;
    default:
      return otherwise;
  }
}

Checked<> failErrno(int error, const std::string& action, ErrorCode otherwise,
                    const char* hint = nullptr) {
  std::string reason = action + ": " + std::strerror(error);
  if (hint != nullptr) reason += std::string(" (") + hint + ")";
  return fail(codeForErrno(error, otherwise), reason);
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (isSocket(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Refuses anything but a regular file; closes `descriptor` when refusing it.
Checked<> refuseIrregular(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    return failErrno(error, "cannot examine the file", ErrorCode::PathFileAccessError);
  }
  if (S_ISREG(status.st_mode)) return {};
  ::close(descriptor);
  return fail(
      ErrorCode::PathFileAccessError,
      std::string("cannot use it as the configuration file: it is ") + kindOfFile(status.st_mode));
}

bool validRecord(int record) {
  return record >= 1 && record <= recordCount;
}

off_t recordOffset(int record) {
  return recordStride * static_cast<off_t>(record - 1);
}

std::string recordName(int record) {
  return "record " + std::to_string(record);
}

// A name beside the settings file for a new one until it is whole; `attempt` tells the names of
// one process apart.
std::string unfinishedName(int attempt) {
  return "." + std::string(configFileName) + "-" + std::to_string(processId()) + "-" +
         std::to_string(attempt);
}

}  // namespace

void ConfigFile::close() {
  if (descriptor_ < 0) return;
  // Nothing is buffered: every record was written by its own pwrite, so there is nothing a
  // failing close could still lose that the writes have not reported.
  ::close(descriptor_);
  descriptor_ = -1;
  readOnly_ = false;
  if (!unfinished_.empty()) ::unlink(unfinished_.c_str());
  unfinished_.clear();
}

Checked<> probeConfigFile() {
  const int descriptor = openFile(configFileName, O_RDONLY, 0);
  if (descriptor < 0) {
    return failErrno(errno, "cannot open the file for reading", ErrorCode::PathFileAccessError);
  }
  if (Checked<> refused = refuseIrregular(descriptor); refused.failed()) return refused;
  ::close(descriptor);
  return {};
}

Checked<> openConfigFile(ConfigFile& file) {
  file.close();
  bool readOnly = false;
  int descriptor = openFile(configFileName, O_RDWR | O_CREAT, 0666);
  if (descriptor < 0) {
    const int error = errno;
    if (error != EACCES && error != EPERM && error != EROFS) {
      return failErrno(error, "cannot open the file", ErrorCode::PathFileAccessError);
    }
    // Writing is not allowed: either the file exists but is read-only, or it is missing and the
    // directory does not let it be created.
    descriptor = openFile(configFileName, O_RDONLY, 0);
    if (descriptor < 0) {
      if (errno == ENOENT) {
        return failErrno(error, "cannot create the file", ErrorCode::PathFileAccessError,
                         "the directory is not writable");
      }
      return failErrno(error, "cannot open the file", ErrorCode::PathFileAccessError);
    }
    readOnly = true;
  }
  if (Checked<> refused = refuseIrregular(descriptor); refused.failed()) return refused;
  file.descriptor_ = descriptor;
  file.readOnly_ = readOnly;
  return {};
}

Checked<> openConfigFileForDefaults(ConfigFile& file) {
  if (nameTaken(configFileName)) return openConfigFile(file);
  file.close();
  std::string name;
  int descriptor = -1;
  for (int attempt = 0; descriptor < 0 && attempt < 100; ++attempt) {
    name = unfinishedName(attempt);
    descriptor = openFile(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    const int error = errno;
    const bool protectedFolder = error == EACCES || error == EPERM || error == EROFS;
    return failErrno(error, "cannot create the file", ErrorCode::PathFileAccessError,
                     protectedFolder ? "the directory is not writable" : nullptr);
  }
  file.descriptor_ = descriptor;
  file.unfinished_ = name;
  return {};
}

Checked<> finishConfigFile(ConfigFile& file) {
  if (file.unfinished_.empty()) {
    file.close();
    return {};
  }
  // The new file's contents on the disk before it gets the name: a crash just after must not
  // leave a settings file whose bytes never arrived.
  if (syncToDisk(file.descriptor_) != 0) {
    const int error = errno;
    file.close();
    return failErrno(error, "cannot write the file", ErrorCode::DeviceIoError);
  }
  const std::string unfinished = std::move(file.unfinished_);
  file.unfinished_.clear();
  file.close();
  const int error = nameWithoutReplacing(unfinished.c_str(), configFileName);
  if (error == 0) return {};
  ::unlink(unfinished.c_str());
  // Another program has made the file meanwhile: it stays, and the start-up reads it.
  if (error == EEXIST) return {};
  return failErrno(error, "cannot give the new file its name", ErrorCode::PathFileAccessError);
}

void closeConfigFile(ConfigFile& file) {
  file.close();
}

Checked<> readRecordText(const ConfigFile& file, int record, RecordText& text) {
  const std::string action = "cannot read " + recordName(record);
  if (!validRecord(record)) {
    return fail(ErrorCode::IllegalFunctionCall, action + ": there is no such record");
  }
  if (!file.isOpen()) return fail(ErrorCode::BadFileNumber, action + ": the file is not open");
  // What lies beyond the end of the file reads as code 0.
  RecordText bytes{};
  int done = 0;
  while (done < recordBytes) {
    const ssize_t got =
        readAt(file.descriptor_, bytes.data() + done, static_cast<size_t>(recordBytes - done),
               recordOffset(record) + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failErrno(errno, action, ErrorCode::DeviceIoError);
    }
    if (got == 0) break;  // end of file
    done += static_cast<int>(got);
  }
  text = bytes;
  return {};
}

Checked<> writeRecordText(const ConfigFile& file, int record, const RecordText& text) {
  const std::string action = "cannot write " + recordName(record);
  if (!validRecord(record)) {
    return fail(ErrorCode::IllegalFunctionCall, action + ": there is no such record");
  }
  if (!file.isOpen()) return fail(ErrorCode::BadFileNumber, action + ": the file is not open");
  if (file.readOnly_) {
    return fail(ErrorCode::PermissionDenied, action + ": the file is read-only");
  }
  int done = 0;
  while (done < recordBytes) {
    const ssize_t put =
        writeAt(file.descriptor_, text.data() + done, static_cast<size_t>(recordBytes - done),
                recordOffset(record) + done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return failErrno(errno, action, ErrorCode::DeviceIoError);
    }
    if (put == 0) return fail(ErrorCode::DiskFull, action + ": nothing could be written");
    done += static_cast<int>(put);
  }
  return {};
}

}  // namespace pluvaro
