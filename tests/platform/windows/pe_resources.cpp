/*
 * Reads resources straight from the bytes of a PE32+ file, without any Windows call. Reading a
 * file checks its signatures and finds the section table and the resource directory; lookups then
 * walk that directory and turn image addresses into file offsets through the sections. Strings and
 * version information are decoded from the resource bytes so found. What is absent comes back as
 * nullopt or as a missing map entry.
 */
#include "pe_resources.hpp"

#include <fstream>
#include <sstream>

namespace pluvaro::testing {
namespace {

// Little-endian numbers at `at`; zero beyond the end, which no valid structure reaches.
std::uint32_t number(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  // Goes from the highest byte down: the bytes 3C 01 give 0x01, then 0x013C.
  for (int i = size - 1; i >= 0; --i) {
    const std::size_t place = at + static_cast<std::size_t>(i);
    // Without the cast a byte from 0x80 up could be negative as a char and set all the higher
    // bits.
    value = value << 8 | (place < bytes.size() ? static_cast<unsigned char>(bytes[place]) : 0U);
  }
  return value;
}
std::uint16_t word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(number(bytes, at, 2));
}
std::uint32_t dword(const std::string& bytes, std::size_t at) {
  return number(bytes, at, 4);
}

// A text of UTF-16 units from `at` up to a zero unit or `end`, ASCII kept and the rest as '?'.
std::string utf16Text(const std::string& bytes, std::size_t at, std::size_t end) {
  std::string text;
  for (; at + 1 < end && at + 1 < bytes.size(); at += 2) {
    const std::uint16_t unit = word(bytes, at);
    if (unit == 0) break;
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
std::size_t aligned(std::size_t at) {
  return (at + 3) & ~std::size_t{3};
}

std::string versionNumber(std::uint32_t high, std::uint32_t low) {
  return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." +
         std::to_string(low >> 16) + "." + std::to_string(low & 0xFFFF);
}

// One node of the version information at `at`: its key, its value, then its children.
void readVersionNode(const std::string& bytes, std::size_t at, std::size_t end,
                     std::map<std::string, std::string>& strings) {
  const std::size_t length = word(bytes, at);
  const std::size_t valueLength = word(bytes, at + 2);
  const bool text = word(bytes, at + 4) == 1;
  // A node shorter than its three header words, or reaching past its parent, is dropped together
  // with its children.
  if (length < 6 || at + length > end) return;
  const std::size_t stop = at + length;
  const std::string key = utf16Text(bytes, at + 6, stop);
  // utf16Text gives one character for each unit, so the key's size also counts its units.
  // "VS_VERSION_INFO" has 15: 6 + 2 * 16 = 38, aligned to 40.
  const std::size_t value = aligned(at + 6 + 2 * (key.size() + 1));
  // The fixed information starts with this signature; the file version follows at 8 and the
  // product version at 16.
  if (key == "VS_VERSION_INFO" && dword(bytes, value) == 0xFEEF04BD) {
    strings["FixedFileVersion"] = versionNumber(dword(bytes, value + 8), dword(bytes, value + 12));
    strings["FixedProductVersion"] =
        versionNumber(dword(bytes, value + 16), dword(bytes, value + 20));
  } else if (text && valueLength > 0) {
    // If a key occurs twice, the later value replaces the earlier one.
    strings[key] = utf16Text(bytes, value, stop);
  }
  // The length of a text value counts UTF-16 units, that of a binary one bytes.
  std::size_t child = aligned(value + (text ? 2 * valueLength : valueLength));
  while (child + 6 <= stop) {
    const std::size_t childLength = word(bytes, child);
    // A length of zero would keep the loop at the same child for ever.
    if (childLength == 0) break;
    readVersionNode(bytes, child, stop, strings);
    child = aligned(child + childLength);
  }
}

}  // namespace

std::optional<PeFile> PeFile::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  PeFile pe;
  pe.bytes_ = content.str();
  const std::string& bytes = pe.bytes_;
  // The DOS header holds the offset of the PE header at 0x3C.
  const std::size_t header = dword(bytes, 0x3C);
  // The length 4 is given because the literal would otherwise end at its first zero byte.
  if (bytes.compare(0, 2, "MZ") != 0 || bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
    return std::nullopt;
  }
  const std::size_t coff = header + 4;
  pe.sectionCount_ = word(bytes, coff + 2);
  pe.hasSymbols_ = dword(bytes, coff + 8) != 0 || dword(bytes, coff + 12) != 0;
  const std::size_t optional = coff + 20;
  if (word(bytes, optional) != 0x20B) return std::nullopt;  // PE32+
  // The section table follows the optional header, whose size is in the COFF header.
  pe.sections_ = optional + word(bytes, coff + 16);
  // The data directories begin 112 bytes into a PE32+ optional header; the third is the
  // resources'.
  constexpr std::size_t resourceDirectory = 112 + 2 * 8;
  pe.resourceAddress_ = dword(bytes, optional + resourceDirectory);
  const std::optional<std::size_t> resources = pe.fileOffset(pe.resourceAddress_);
  if (pe.resourceAddress_ == 0 || !resources) return std::nullopt;
  pe.resources_ = *resources;
  return pe;
}

// A section at address 0x3000 with its data at 0x1000 in the file maps 0x3010 to 0x1010. The size
// used is that of the data in the file, so addresses beyond it are not found.
std::optional<std::size_t> PeFile::fileOffset(std::uint32_t address) const {
  for (std::size_t i = 0; i < sectionCount_; ++i) {
    const std::size_t section = sections_ + 40 * i;
    const std::uint32_t start = dword(bytes_, section + 12);
    const std::uint32_t size = dword(bytes_, section + 16);
    if (address >= start && address < start + size) {
      return dword(bytes_, section + 20) + (address - start);
    }
  }
  return std::nullopt;
}

// Descends by type, then id, then language, of which the first is taken. Directory offsets count
// from the start of the resources, and the top bit marks one that leads to a further directory.
std::optional<std::string> PeFile::resource(std::uint16_t type, std::uint16_t id) const {
  constexpr std::uint32_t subdirectory = 0x80000000;
  // The entry of `wanted` (or, with no `wanted`, the first) in the directory at `directory`.
  const auto entry = [this](std::size_t directory,
                            std::optional<std::uint16_t> wanted) -> std::optional<std::uint32_t> {
    // Named entries and those with a number are counted separately but stand in one table.
    const std::size_t count = word(bytes_, directory + 12) + word(bytes_, directory + 14);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = directory + 16 + 8 * i;
      if (!wanted || dword(bytes_, at) == *wanted) return dword(bytes_, at + 4);
    }
    return std::nullopt;
  };
  std::optional<std::uint32_t> next = entry(resources_, type);
  if (next && (*next & subdirectory) != 0) next = entry(resources_ + (*next & ~subdirectory), id);
  if (next && (*next & subdirectory) != 0) {
    next = entry(resources_ + (*next & ~subdirectory), std::nullopt);
  }
  if (!next || (*next & subdirectory) != 0) return std::nullopt;
  const std::size_t data = resources_ + *next;
  // Unlike the directory offsets, the address of the data is an image address and has to go
  // through the sections.
  const std::optional<std::size_t> start = fileOffset(dword(bytes_, data));
  const std::size_t size = dword(bytes_, data + 4);
  if (!start || *start + size > bytes_.size()) return std::nullopt;
  return bytes_.substr(*start, size);
}

std::optional<std::string> PeFile::string(std::uint16_t id) const {
  // Strings come in blocks of 16, block n + 1 holding the strings 16 n to 16 n + 15, each as its
  // length in UTF-16 units followed by those units.
  const std::optional<std::string> block =
      resource(stringType, static_cast<std::uint16_t>(id / 16 + 1));
  if (!block) return std::nullopt;
  std::size_t at = 0;
  // For id 35 the block is 35 / 16 + 1 = 3, and 35 % 16 = 3 strings are skipped; an empty one
  // still takes its two length bytes.
  for (int i = 0; i < id % 16; ++i) at += 2 + 2 * std::size_t{word(*block, at)};
  const std::size_t length = word(*block, at);
  // An id without a string has length zero in its block.
  if (length == 0 || at + 2 + 2 * length > block->size()) return std::nullopt;
  return utf16Text(*block, at + 2, at + 2 + 2 * length);
}

// The walk starts at offset 0, so alignment counts from the start of the resource; a malformed
// root gives an empty map.
std::map<std::string, std::string> versionStrings(const std::string& resource) {
  std::map<std::string, std::string> strings;
  readVersionNode(resource, 0, resource.size(), strings);
  return strings;
}

}  // namespace pluvaro::testing
