/*
 * Supports the configuration tests with a working directory of their own, a count of open
 * descriptors, captured failure reports, hand-built record files and a scope without root's file
 * privileges. The directory and the privileges are process or thread state, so constructors change
 * them and destructors put them back.
 */
#include "config_fixture.hpp"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

#include "services/unwind.hpp"

namespace pluvaro::testing {

ConfigTest::ConfigTest() : previousDir(std::filesystem::current_path()) {
  std::filesystem::current_path(dir.path());
  machine.trap.inForce = ErrorTrap::IgnoreErrors;
}

ConfigTest::~ConfigTest() {
  std::filesystem::current_path(previousDir);
}

int ConfigTest::descriptorsOnFile() const {
  std::error_code failed;
  // The links under /proc/self/fd show resolved paths, so the file's own path must be resolved
  // before comparing.
  const std::filesystem::path target = std::filesystem::canonical(file(), failed);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    if (std::filesystem::read_symlink(entry.path(), failed) == target) ++count;
  }
  return count;
}

std::string ConfigTest::firstFailure(const std::function<void()>& operation) {
  machine.trap.handling = true;
  std::string report;
  try {
    operation();
  } catch (const ProgramEnd& end) {
    // The report stays empty when the operation returns normally or the program ends in an orderly
    // way.
    report = end.report;
  }
  machine.trap.handling = false;
  return report;
}

int ConfigTest::firstFailureCode(const std::function<void()>& operation) {
  const std::string report = firstFailure(operation);
  const std::size_t at = report.find("(error ");
  if (at == std::string::npos) return 0;
  // Skips the seven characters of the marker; stoi then stops at the first non-digit, so "(error
  // 53)" gives 53.
  return std::stoi(report.substr(at + 7));
}

std::string recordFile(const std::array<std::string, 7>& texts, char gap) {
  std::string bytes;
  for (const std::string& text : texts) {
    if (text.size() != 3) throw std::invalid_argument("a record text has three characters");
    bytes += text;
    // The gap follows the last text too, so seven records make 28 bytes.
    bytes += gap;
  }
  return bytes;
}

namespace {

constexpr std::uint32_t overrideCapabilities =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(bool set, __user_cap_data_struct (&data)[2]) {
  // Process id 0 means the calling thread, and this header version passes the sets as two 32-bit
  // halves.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return (set ? syscall(SYS_capset, &header, data) : syscall(SYS_capget, &header, data)) == 0;
}

}  // namespace

WithoutPermissionOverride::WithoutPermissionOverride() {
  __user_cap_data_struct data[2]{};
  if (!capabilities(false, data)) throw std::runtime_error("cannot read the capabilities");
  savedEffective_[0] = data[0].effective;
  savedEffective_[1] = data[1].effective;
  // Only the effective set is reduced; the permitted set keeps the capabilities, which lets the
  // destructor raise them again.
  data[0].effective &= ~overrideCapabilities;
  if (!capabilities(true, data)) throw std::runtime_error("cannot drop the capabilities");
}

WithoutPermissionOverride::~WithoutPermissionOverride() {
  __user_cap_data_struct data[2]{};
  if (!capabilities(false, data)) return;
  data[0].effective = savedEffective_[0];
  data[1].effective = savedEffective_[1];
  capabilities(true, data);
}

}  // namespace pluvaro::testing
