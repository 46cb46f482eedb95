#pragma once
// Where Pluvaro on Windows keeps the pictures of Ctrl+F5 and Ctrl+F6: the user's Pictures
// folder, named after the local time, with the message that tells what became of them. The
// recipe of Ctrl+F6 is a PowerShell script beside the picture, and the settings file it
// recreates is the one this program found at the start.
#include <string>

#include "platform/shared/pacing/host_device.hpp"
#include "platform/shared/pacing/session_record.hpp"

namespace pluvaro {

class WindowsPictureKeeper final : public PictureKeeper {
 public:
  // "saved pluvaro-YYYYMMDD-HHMMSS.png in FOLDER", or "could not save: " and why.
  std::string keepPicture(const Screen& screen) override;
  // "saved pluvaro-YYYYMMDD-HHMMSS.png and .ps1 in FOLDER", or what could not be saved.
  std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) override;
};

}  // namespace pluvaro
