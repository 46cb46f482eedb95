// Runs the whole program on the simulated PC over a configuration file of arbitrary bytes: the
// start-up reads it (writing the defaults where a record cannot be decoded), the intro is left by
// a key, the pictures run, F1 opens the settings screen and Esc saves all seven records, and the
// pictures run on for a few hundred passes. Nothing may crash, and the file may change only in
// the three text bytes of its seven records: never shorter, never touched elsewhere.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "config/config_file.hpp"
#include "control/program.hpp"
#include "fuzz_scratch.hpp"
#include "platform/sim/sim_host.hpp"

namespace {

constexpr std::uint64_t millis = 1'000'000;                       // nanoseconds
constexpr std::size_t recordsEnd = 4 * pluvaro::recordCount - 1;  // 27: the default file's size

[[noreturn]] void fault(const std::string& what) {
  pluvaro::fuzz::fault("config_fuzz", what);
}

std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) fault("the configuration file has gone");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) fault("cannot write the configuration file");
}

bool isRecordText(std::size_t offset) {
  return offset < recordsEnd && offset % 4 != 3;
}

void checkOnlyRecordsChanged(const std::string& before, const std::string& after) {
  if (after.size() < before.size()) fault("the file was truncated");
  if (after.size() > std::max(before.size(), recordsEnd)) fault("the file grew past its records");
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!isRecordText(i) && after[i] != before[i]) {
      fault("byte " + std::to_string(i) + " outside the record texts changed");
    }
  }
  for (std::size_t i = before.size(); i < after.size(); ++i) {
    if (!isRecordText(i) && after[i] != '\0') fault("a skipped gap byte is not zero");
  }
}

pluvaro::SimScript script() {
  pluvaro::SimScript s;
  s.costNanos = millis;
  s.events.keys = {{200 * millis, pluvaro::KeyText::character('x')},  // leaves the intro, if shown
                   {1600 * millis, pluvaro::keys::F1},
                   {2000 * millis, pluvaro::keys::Esc}};  // saves the settings
  s.stopNanos = 3500 * millis;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  pluvaro::fuzz::keepStartingDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pluvaro::fuzz::enterScratch();
  writeFile(pluvaro::configFileName, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  pluvaro::SimHost host(script());
  auto program = std::make_unique<pluvaro::Program>(host);
  const pluvaro::ProgramEnd end = pluvaro::runProgram(*program);
  const std::string after = readFile(pluvaro::configFileName);
  pluvaro::fuzz::leaveScratch();

  // In a writable directory no failure can happen while the default file is being written.
  if (!end.report.empty()) fault("the run stopped with an error report: " + end.report);
  checkOnlyRecordsChanged(before, after);
  return 0;
}
