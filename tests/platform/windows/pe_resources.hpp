#pragma once
// What a Windows executable (a PE file) carries for Windows to read without running it: its
// resources by type and number, the strings of its version information, and whether it still
// holds its symbol table. Enough of the format for the tests of the Windows build's programs.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace pluvaro::testing {

class PeFile {
 public:
  static constexpr std::uint16_t stringType = 6, versionType = 16, manifestType = 24;

  // Nothing when `file` cannot be read or is not a 64-bit PE file.
  static std::optional<PeFile> read(const std::filesystem::path& file);

  // The bytes of resource `id` of `type` (its first language), when there is one.
  std::optional<std::string> resource(std::uint16_t type, std::uint16_t id) const;
  // String `id` of the string table, in UTF-8 (ASCII only), when there is one.
  std::optional<std::string> string(std::uint16_t id) const;
  bool hasSymbols() const { return hasSymbols_; }

 private:
  std::optional<std::size_t> fileOffset(std::uint32_t address) const;

  std::string bytes_;
  std::size_t resources_ = 0;          // where the resource section starts in the file
  std::uint32_t resourceAddress_ = 0;  // and its address in memory
  std::size_t sections_ = 0, sectionCount_ = 0;
  bool hasSymbols_ = false;
};

// The version information (a VERSIONINFO resource): its fixed file version as four numbers
// joined by dots ("FixedFileVersion", "FixedProductVersion") and each string value by its name.
std::map<std::string, std::string> versionStrings(const std::string& resource);

}  // namespace pluvaro::testing
