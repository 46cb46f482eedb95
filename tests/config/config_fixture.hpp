#pragma once
// A fresh program state working in its own temporary directory, which is the current directory
// while a test runs, so that "pluvaro.cfg" names a file of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "config/config_file.hpp"
#include "services/machine.hpp"
#include "support/sim_run.hpp"
#include "support/test_host.hpp"

namespace pluvaro::testing {

class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest();
  ~ConfigTest() override;

  std::filesystem::path file() const { return dir / configFileName; }
  std::string fileBytes() const { return readFileBytes(file()); }
  void writeFile(const std::string& bytes) const { writeFileBytes(file(), bytes); }

  // How many of the process's file descriptors refer to the configuration file.
  int descriptorsOnFile() const;

  // Runs `operation` with a trap handling in progress, so that its first failure ends it with
  // an error report; returns that report, or the empty text when nothing failed.
  std::string firstFailure(const std::function<void()>& operation);
  // The error code that the report of firstFailure names, 0 when nothing failed.
  int firstFailureCode(const std::function<void()>& operation);

  TempDir dir;
  std::filesystem::path previousDir;
  TestHost host;
  Machine machine{host};
  Configuration config;
};

// A file of seven records with the given texts and `gap` as every fourth byte.
std::string recordFile(const std::array<std::string, 7>& texts, char gap = '\0');

// Drops the calling thread's power to override file permissions (as root has it) while it lives,
// so that a read-only file or directory is read-only for the test too.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride();
  ~WithoutPermissionOverride();
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

 private:
  std::uint32_t savedEffective_[2] = {0, 0};
};

}  // namespace pluvaro::testing
