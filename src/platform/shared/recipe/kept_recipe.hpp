#pragma once
// Ctrl+F6 on a POSIX system (the recipe is a shell's script): the picture kept as Ctrl+F5 keeps it,
// and beside it its recipe, `pluvaro-YYYYMMDD-HHMMSS.sh`, which draws the same screen again in
// pluvaro-sim, the one installed beside this program when it is there.
#include <filesystem>
#include <string>

#include "platform/shared/pacing/session_record.hpp"
#include "services/result.hpp"
#include "services/screen.hpp"

namespace pluvaro {

struct KeptRecipe {
  std::filesystem::path picture;         // where the picture was written
  Result<std::filesystem::path> script;  // where its recipe was, or why it was not
  // The session went through the fastest step, which the recipe replays at its average speed.
  bool approximate = false;
};

// Writes the screen to `folder`/`stem`.png and the recipe to `folder`/`stem`.sh (executable).
// Fails when the picture could not be written.
Result<KeptRecipe> keepPictureAndRecipe(const Screen& screen, const SessionRecipe& recipe,
                                        const std::filesystem::path& folder,
                                        const std::string& stem);

// What the host tells the user: "saved pluvaro-....png and .sh in /their/folder", or why not.
std::string keptRecipeMessage(const Result<KeptRecipe>& kept);

}  // namespace pluvaro
