#pragma once
// Where the hosts on a POSIX system keep the pictures of Ctrl+F5 and Ctrl+F6: the user's
// pictures folder, named after the local time, with the message that tells what became of them.
#include <string>

#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class FolderPictureKeeper final : public PictureKeeper {
 public:
  // "saved pluvaro-YYYYMMDD-HHMMSS.png in /the/folder", or "could not save: " and why.
  std::string keepPicture(const Screen& screen) override;
  // The same with the recipe beside it (see keptRecipeMessage).
  std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) override;
};

}  // namespace pluvaro
