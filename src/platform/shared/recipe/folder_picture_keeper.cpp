/*
 * Joins the pictures folder, a file stem made from the current time and the functions that write
 * the files, and turns their Result into the user's message, so a failure comes back as text too.
 */
#include "platform/shared/recipe/folder_picture_keeper.hpp"

#include <ctime>

#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"

namespace pluvaro {

std::string FolderPictureKeeper::keepPicture(const Screen& screen) {
  // The qualification is needed: the plain name would find this member function instead of the
  // free one.
  const Result<std::filesystem::path> kept =
      pluvaro::keepPicture(screen, picturesFolder(), keptPictureStem(std::time(nullptr)));
  return keptPictureMessage(kept);
}

std::string FolderPictureKeeper::keepRecipe(const Screen& screen, const SessionRecipe& recipe) {
  return keptRecipeMessage(
      keepPictureAndRecipe(screen, recipe, picturesFolder(), keptPictureStem(std::time(nullptr))));
}

}  // namespace pluvaro
