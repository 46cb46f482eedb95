/*
 * Carries the settings between the page's storage and the program's file, and remembers two states
 * of them: what the storage last held and what the program started with. Construction writes the
 * file, so it has to come before the program reads its settings; sync() then compares the file
 * with the first state, while startup() reports the second, which later changes leave alone.
 */
#include "platform/devices/web/stored_settings.hpp"

#include <cstdio>
#include <memory>

#include "config/config_file_name.hpp"
#include "platform/devices/web/web_page.hpp"

namespace pluvaro {
namespace {

// A file loaded into the storage by hand may be larger than the program's 27 bytes; beyond this
// it is not a settings file, and it is neither copied in nor out.
constexpr int largestFile = 64 * 1024;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::optional<std::vector<std::uint8_t>> readFile() {
  const File file(std::fopen(configFileName, "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[256];
  while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get())) {
    bytes.insert(bytes.end(), chunk, chunk + count);
    // Checked after each chunk, so an overlong file is given up at most 256 bytes past the limit;
    // one of exactly 65536 bytes still passes.
    if (bytes.size() > largestFile) return std::nullopt;
  }
  // fread returns 0 at the end and on an error alike; without this check a file read in part would
  // be stored as if whole.
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

}  // namespace

StoredSettings::StoredSettings() {
  std::vector<std::uint8_t> bytes(largestFile);
  const int count = pluvaro_storage_read(bytes.data(), largestFile);
  // A negative count leaves no file and both states empty, whereas 0 writes an empty file, which
  // counts as stored.
  if (count < 0) return;
  bytes.resize(static_cast<std::size_t>(count));
  const File file(std::fopen(configFileName, "wb"), &std::fclose);
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return;
  stored_ = std::move(bytes);
  startup_ = stored_;
}

StoredSettings::StoredSettings(const ReplayedSettings& replayed) : stores_(false) {
  // A session without a file starts without one here too, and startup() then reports none.
  if (!replayed.bytes) return;
  const File file(std::fopen(configFileName, "wb"), &std::fclose);
  const std::string& bytes = *replayed.bytes;
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return;
  startup_.emplace(bytes.begin(), bytes.end());
}

void StoredSettings::sync() {
  if (!stores_) return;
  std::optional<std::vector<std::uint8_t>> bytes = readFile();
  // A missing, unreadable or too large file leaves the storage as it is. While stored_ is empty
  // every readable file differs from it, even one of no bytes.
  if (!bytes || bytes == stored_) return;
  pluvaro_storage_write(bytes->data(), static_cast<int>(bytes->size()));
  stored_ = std::move(bytes);
}

StartupSettings StoredSettings::startup() const {
  StartupSettings settings;
  if (startup_) settings.bytes.emplace(startup_->begin(), startup_->end());
  return settings;
}

}  // namespace pluvaro
