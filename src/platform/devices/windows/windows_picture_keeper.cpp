/*
 * Saves the screen as a picture and, for a recipe, puts a script beside it. The picture goes
 * first, because its final path gives the script its name and the picture name written into it.
 * Failures come back as message text.
 */
#include "platform/devices/windows/windows_picture_keeper.hpp"

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/os/simulator_beside.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/recipe_powershell.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

// Writes the script as UTF-8 with its byte-order mark, which Windows PowerShell needs to read
// anything beyond ASCII in it (a folder's name, say); whole or not at all, over the name that
// keepPicture has claimed.
bool writeScript(const std::filesystem::path& file, const std::string& text) {
  Result<WholeFile> whole = WholeFile::create(file);
  if (!whole) return false;
  std::ofstream out(whole->temporary(), std::ios::binary | std::ios::trunc);
  out << "\xEF\xBB\xBF" << text;
  // Closing flushes the buffer, so a write that fails only now, on a full disk say, still shows in
  // the stream's state and stops the commit.
  out.close();
  return static_cast<bool>(out) && whole->commit();
}

}  // namespace

std::string WindowsPictureKeeper::keepPicture(const Screen& screen) {
  return keptPictureMessage(
      pluvaro::keepPicture(screen, picturesFolder(), keptPictureStem(std::time(nullptr))));
}

std::string WindowsPictureKeeper::keepRecipe(const Screen& screen, const SessionRecipe& recipe) {
  const std::optional<std::string> missing = missingRecipeReason(recipe);
  // The script's extension is passed only when a script will follow; a recipe with a missing
  // reason still gets its picture.
  const Result<std::filesystem::path> picture =
      pluvaro::keepPicture(screen, picturesFolder(), keptPictureStem(std::time(nullptr)),
                           missing ? std::vector<std::string>{} : std::vector<std::string>{".ps1"});
  if (!picture) return keptPictureMessage(picture);
  const std::string where = picture->filename().string() + " in " + picture->parent_path().string();
  if (missing) return "saved " + where + ", " + *missing;
  std::filesystem::path script = *picture;
  // The stem stays the picture's: shot.png gives shot.ps1.
  script.replace_extension(".ps1");
  const std::string text =
      recipePowerShell(recipe, picture->filename().string(), simulatorBesideThisProgram());
  // The picture is kept even when its script fails.
  if (!writeScript(script, text)) return "saved " + where + ", could not save the recipe";
  return "saved " + picture->filename().string() + " and .ps1 in " +
         picture->parent_path().string();
}

}  // namespace pluvaro
