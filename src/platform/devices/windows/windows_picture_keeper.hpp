#pragma once
// Where Pluvaro on Windows keeps the pictures of Ctrl+F5 and Ctrl+F6: the user's Pictures
// folder, named after the local time, with the message that tells what became of them.
#include <string>

#include "platform/shared/pacing/host_device.hpp"

namespace pluvaro {

class WindowsPictureKeeper final : public PictureKeeper {
 public:
  // "saved pluvaro-YYYYMMDD-HHMMSS.png in FOLDER", or "could not save: " and why.
  std::string keepPicture(const Screen& screen) override;
  // The picture alone: the recipes are POSIX shell scripts, which Windows does not run.
  std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) override;
};

}  // namespace pluvaro
