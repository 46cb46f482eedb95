#pragma once
// A picture the user keeps: the screen written as a palette PNG (exactly as pluvaro-sim's shots
// are) to the user's pictures folder, named after the local time.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shared/picture/kept_picture_stem.hpp"
#include "services/result.hpp"
#include "services/screen.hpp"

namespace pluvaro {

// `xdg-user-dir PICTURES` when that names a folder other than the home folder, else ~/Pictures
// (the pictures folder's default), created when missing as screenshot tools do; the current
// directory when there is no home folder or the folder cannot be created. Absolute, so that the
// host can say where the picture went. On Windows the user's Pictures folder.
std::filesystem::path picturesFolder();

// Writes the screen to `folder`/`stem`.png, or to `stem`-2.png, `stem`-3.png, ... when that is
// taken: a kept picture is never overwritten. The name is also kept free for each of
// `companions` (such as ".sh", written afterwards): every file of the name is claimed (created
// empty) first, so that no other keeping takes it meanwhile. Gives the file written.
Result<std::filesystem::path> keepPicture(const Screen& screen, const std::filesystem::path& folder,
                                          const std::string& stem,
                                          const std::vector<std::string>& companions = {});

// What the host tells the user: "saved pluvaro-....png in /its/folder", or why not. The file's
// name comes first, so that a status line too short for the folder still shows it.
std::string keptPictureMessage(const Result<std::filesystem::path>& kept);

}  // namespace pluvaro
