#pragma once
// Creating a file that must not exist yet, which no other writer can then take.
#include <filesystem>

namespace pluvaro {

// Creates `file` empty when nothing of that name exists (not even a dangling symbolic link);
// false, with errno saying why (EEXIST when the name is taken), when it cannot.
bool createNewFile(const std::filesystem::path& file);

}  // namespace pluvaro
