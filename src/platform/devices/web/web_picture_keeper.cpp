/*
 * Names each picture after the current time, hands it to the browser as a download and returns the
 * line that reports it. A recipe goes the same way, with a script and a replay link made after the
 * picture.
 */
#include "platform/devices/web/web_picture_keeper.hpp"

#include <ctime>
#include <optional>

#include "platform/devices/web/web_page.hpp"
#include "platform/shared/picture/kept_picture_stem.hpp"
#include "platform/shared/recipe/recipe_script.hpp"
#include "platform/shared/recipe/replay_link.hpp"

namespace pluvaro {

std::string WebPictureKeeper::keepPicture(const Screen& screen) {
  const std::string name = keptPictureStem(std::time(nullptr)) + ".png";
  picture_.downloadPicture(screen, true, name);
  return "saved " + name;
}

std::string WebPictureKeeper::keepRecipe(const Screen& screen, const SessionRecipe& recipe) {
  // The clock is read once, so the picture and the script share a stem even when the second
  // changes between the downloads.
  const std::string stem = keptPictureStem(std::time(nullptr));
  const std::string picture = stem + ".png";
  picture_.downloadPicture(screen, true, picture);
  // The picture is already on its way here, so a missing recipe costs just the script and the
  // link.
  if (const std::optional<std::string> missing = missingRecipeReason(recipe)) {
    return "saved " + picture + ", " + *missing;
  }
  // The visitor's pluvaro-sim is the one on PATH.
  const std::string script = recipeScript(recipe, picture, std::nullopt);
  pluvaro_download_text(script.c_str(), (stem + ".sh").c_str());
  pluvaro_offer_replay(replayFragment(recipe).c_str(), picture.c_str());
  // As the other hosts say it: the fastest step is replayed at its average speed.
  const bool approximate = recipe.record.fastestFromNanos().has_value();
  return "saved " + picture + " and .sh" +
         (approximate ? ", approximate from the fastest step on" : "");
}

}  // namespace pluvaro
