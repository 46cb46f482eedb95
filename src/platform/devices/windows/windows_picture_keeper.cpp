#include "platform/devices/windows/windows_picture_keeper.hpp"

#include <windows.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "config/config_file_name.hpp"
#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/recipe_powershell.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

// A settings file beyond this size is not copied into a recipe; the program reads its first 28
// bytes only.
constexpr std::size_t maxSettingsBytes = 65'536;

// pluvaro-sim.exe beside this program, when it is there.
std::optional<std::string> simulatorBesideThisProgram() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return std::nullopt;
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::filesystem::path simulator =
      std::filesystem::path(self).parent_path() / L"pluvaro-sim.exe";
  std::error_code error;
  if (!std::filesystem::is_regular_file(simulator, error)) return std::nullopt;
  const std::u8string text = simulator.u8string();
  return std::string(text.begin(), text.end());
}

// Writes the script as UTF-8 with its byte-order mark, which Windows PowerShell needs to read
// anything beyond ASCII in it (a folder's name, say); whole or not at all, over the name that
// keepPicture has claimed.
bool writeScript(const std::filesystem::path& file, const std::string& text) {
  Result<WholeFile> whole = WholeFile::create(file);
  if (!whole) return false;
  std::ofstream out(whole->temporary(), std::ios::binary | std::ios::trunc);
  out << "\xEF\xBB\xBF" << text;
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
  const Result<std::filesystem::path> picture =
      pluvaro::keepPicture(screen, picturesFolder(), keptPictureStem(std::time(nullptr)),
                           missing ? std::vector<std::string>{} : std::vector<std::string>{".ps1"});
  if (!picture) return keptPictureMessage(picture);
  const std::string where = picture->filename().string() + " in " + picture->parent_path().string();
  if (missing) return "saved " + where + ", " + *missing;
  std::filesystem::path script = *picture;
  script.replace_extension(".ps1");
  const std::string text =
      recipePowerShell(recipe, picture->filename().string(), simulatorBesideThisProgram());
  if (!writeScript(script, text)) return "saved " + where + ", could not save the recipe";
  return "saved " + picture->filename().string() + " and .ps1 in " +
         picture->parent_path().string();
}

StartupSettings startupSettingsHere() {
  StartupSettings settings;
  const DWORD attributes = GetFileAttributesA(configFileName);
  if (attributes == INVALID_FILE_ATTRIBUTES) return settings;  // none there
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    settings.unreadable = "not a regular file";
    return settings;
  }
  std::ifstream in(configFileName, std::ios::binary);
  if (!in) {
    settings.unreadable = "cannot open it";
    return settings;
  }
  std::string bytes;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxSettingsBytes) {
      settings.unreadable = "larger than " + std::to_string(maxSettingsBytes) + " bytes";
      return settings;
    }
  }
  settings.bytes = std::move(bytes);
  settings.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return settings;
}

}  // namespace pluvaro
