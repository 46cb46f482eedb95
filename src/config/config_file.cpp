#include "config/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace pluvaro {
namespace {

constexpr int recordBytes = 3;
constexpr int recordStride = 4;

// O_NONBLOCK keeps a FIFO or device of that name from hanging the open before it can be refused;
// on a regular file it changes nothing.
constexpr int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

std::string fileLocation() {
  std::error_code failed;
  const std::filesystem::path dir = std::filesystem::current_path(failed);
  if (failed) return std::string(configFileName) + " in the current directory";
  return std::string(configFileName) + " in " + dir.string();
}

// Names the file and the reason for the error report, and gives the code for the failure.
ErrorCode fail(Machine& m, ErrorCode code, const std::string& reason) {
  m.trap.failureDetail = fileLocation() + ": " + reason;
  return code;
}

ErrorCode codeForErrno(int error, ErrorCode otherwise) {
  switch (error) {
    case ENOENT:
      return ErrorCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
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

ErrorCode failErrno(Machine& m, int error, const std::string& action, ErrorCode otherwise,
                    const char* hint = nullptr) {
  std::string reason = action + ": " + std::strerror(error);
  if (hint != nullptr) reason += std::string(" (") + hint + ")";
  return fail(m, codeForErrno(error, otherwise), reason);
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Refuses anything but a regular file; closes `descriptor` when refusing it.
ErrorCode refuseIrregular(Machine& m, int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    return failErrno(m, error, "cannot examine the file", ErrorCode::PathFileAccessError);
  }
  if (S_ISREG(status.st_mode)) return ErrorCode::None;
  ::close(descriptor);
  return fail(
      m, ErrorCode::PathFileAccessError,
      std::string("cannot use it as the configuration file: it is ") + kindOfFile(status.st_mode));
}

bool validRecord(int record) {
  return record >= 1 && record <= recordCount;
}

off_t recordOffset(int record) {
  return static_cast<off_t>(recordStride * (record - 1));
}

std::string recordName(int record) {
  return "record " + std::to_string(record);
}

}  // namespace

void ConfigFile::close() {
  if (descriptor_ < 0) return;
  // Nothing is buffered: every record was written by its own pwrite, so there is nothing a
  // failing close could still lose that the writes have not reported.
  ::close(descriptor_);
  descriptor_ = -1;
  readOnly_ = false;
}

ErrorCode probeConfigFile(Machine& m) {
  const int descriptor = ::open(configFileName, O_RDONLY | openFlags);
  if (descriptor < 0) {
    return failErrno(m, errno, "cannot open the file for reading", ErrorCode::PathFileAccessError);
  }
  if (const ErrorCode refused = refuseIrregular(m, descriptor); refused != ErrorCode::None) {
    return refused;
  }
  ::close(descriptor);
  return ErrorCode::None;
}

ErrorCode openConfigFile(Machine& m, ConfigFile& file) {
  file.close();
  bool readOnly = false;
  int descriptor = ::open(configFileName, O_RDWR | O_CREAT | openFlags, 0666);
  if (descriptor < 0) {
    const int error = errno;
    if (error != EACCES && error != EPERM && error != EROFS) {
      return failErrno(m, error, "cannot open the file", ErrorCode::PathFileAccessError);
    }
    // Writing is not allowed: either the file exists but is read-only, or it is missing and the
    // directory does not let it be created.
    descriptor = ::open(configFileName, O_RDONLY | openFlags);
    if (descriptor < 0) {
      if (errno == ENOENT) {
        return failErrno(m, error, "cannot create the file", ErrorCode::PathFileAccessError,
                         "the directory is not writable");
      }
      return failErrno(m, error, "cannot open the file", ErrorCode::PathFileAccessError);
    }
    readOnly = true;
  }
  if (const ErrorCode refused = refuseIrregular(m, descriptor); refused != ErrorCode::None) {
    return refused;
  }
  file.descriptor_ = descriptor;
  file.readOnly_ = readOnly;
  return ErrorCode::None;
}

void closeConfigFile(ConfigFile& file) {
  file.close();
}

ErrorCode readRecordText(Machine& m, const ConfigFile& file, int record, RecordText& text) {
  const std::string action = "cannot read " + recordName(record);
  if (!validRecord(record)) {
    return fail(m, ErrorCode::IllegalFunctionCall, action + ": there is no such record");
  }
  if (!file.isOpen()) return fail(m, ErrorCode::BadFileNumber, action + ": the file is not open");
  // What lies beyond the end of the file reads as code 0.
  RecordText bytes{};
  int done = 0;
  while (done < recordBytes) {
    const ssize_t got =
        ::pread(file.descriptor_, bytes.data() + done, static_cast<size_t>(recordBytes - done),
                recordOffset(record) + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failErrno(m, errno, action, ErrorCode::DeviceIoError);
    }
    if (got == 0) break;  // end of file
    done += static_cast<int>(got);
  }
  text = bytes;
  return ErrorCode::None;
}

ErrorCode writeRecordText(Machine& m, const ConfigFile& file, int record, const RecordText& text) {
  const std::string action = "cannot write " + recordName(record);
  if (!validRecord(record)) {
    return fail(m, ErrorCode::IllegalFunctionCall, action + ": there is no such record");
  }
  if (!file.isOpen()) return fail(m, ErrorCode::BadFileNumber, action + ": the file is not open");
  if (file.readOnly_) {
    return fail(m, ErrorCode::PermissionDenied, action + ": the file is read-only");
  }
  int done = 0;
  while (done < recordBytes) {
    const ssize_t put =
        ::pwrite(file.descriptor_, text.data() + done, static_cast<size_t>(recordBytes - done),
                 recordOffset(record) + done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return failErrno(m, errno, action, ErrorCode::DeviceIoError);
    }
    if (put == 0) return fail(m, ErrorCode::DiskFull, action + ": nothing could be written");
    done += static_cast<int>(put);
  }
  return ErrorCode::None;
}

}  // namespace pluvaro
