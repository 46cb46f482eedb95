#pragma once
// The calls on the settings file that differ between the systems, so that the settings file's
// logic is the same on each: one file per system (system_files_posix.cpp for Linux and the web
// page's file system, system_files_windows.cpp for everything on Windows), and on the first two
// the naming of a new file whole, which differs between them (new_name_linux.cpp,
// new_name_browser.cpp).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace pluvaro {

// open(2) with the flags that every open of the file takes on this system beside `flags`.
int openFile(const char* name, int flags, int permissions);

// Transfers at `offset`, without moving the file's position for later ones.
ssize_t readAt(int descriptor, void* bytes, std::size_t count, off_t offset);
ssize_t writeAt(int descriptor, const void* bytes, std::size_t count, off_t offset);

// The file's contents on the disk: 0, or -1 with errno.
int syncToDisk(int descriptor);

int processId();

// Whether anything has `name`, a dangling symbolic link too where the system has them.
bool nameTaken(const char* name);

// Gives the whole file `from` the name `to`, unless something already has that name: 0, EEXIST
// when something has, or the reason of another failure.
int nameWithoutReplacing(const char* from, const char* to);

// The reasons of a failed transfer that mean no room is left: beside ENOSPC and EFBIG, a quota
// where the system has them.
bool quotaExceeded(int error);

// Whether `mode` is a socket's, on the systems that have them in the file system.
bool isSocket(mode_t mode);

}  // namespace pluvaro
