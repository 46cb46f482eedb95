#include "platform/shared/recipe/kept_recipe.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/shared/os/executable_script.hpp"
#include "platform/shared/os/simulator_beside.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {

Result<KeptRecipe> keepPictureAndRecipe(const Screen& screen, const SessionRecipe& recipe,
                                        const std::filesystem::path& folder,
                                        const std::string& stem) {
  const std::optional<std::string> missing = missingRecipeReason(recipe);
  const Result<std::filesystem::path> picture = keepPicture(
      screen, folder, stem, missing ? std::vector<std::string>{} : std::vector<std::string>{".sh"});
  if (!picture) return Failure{picture.error()};
  if (missing) return KeptRecipe{*picture, Failure{*missing}};
  std::filesystem::path script = *picture;
  script.replace_extension(".sh");
  const std::string text =
      recipeScript(recipe, picture->filename().string(), simulatorBesideThisProgram());
  if (const Result<void> written = writeExecutableScript(script, text); !written) {
    return KeptRecipe{*picture, Failure{"could not save the recipe: " + written.error()}};
  }
  return KeptRecipe{*picture, script, recipe.record.fastestFromNanos().has_value()};
}

std::string keptRecipeMessage(const Result<KeptRecipe>& kept) {
  if (!kept) return "could not save: " + kept.error();
  const std::string picture = kept->picture.filename().string();
  const std::string folder = kept->picture.parent_path().string();
  // With a script the text reads, for example, "saved a.png and .sh, approximate from the fastest
  // step on, in /folder"; without one, the reason follows the folder.
  if (!kept->script) return "saved " + picture + " in " + folder + ", " + kept->script.error();
  const std::string approximate =
      kept->approximate ? ", approximate from the fastest step on," : "";
  return "saved " + picture + " and " + kept->script->extension().string() + approximate + " in " +
         folder;
}

}  // namespace pluvaro
