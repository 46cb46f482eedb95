// The screen saver's command line over arbitrary bytes, split at its NUL bytes into arguments;
// a first argument that begins with XSCREENSAVER_WINDOW= gives that variable's value instead
// (else it is unset). What reads must lie within the settings form's ranges, an X window id's
// bits and the pictures' numbers, and written back as a command line must read as the same
// options; a refusal is one line of printable text, whatever bytes the arguments held.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/setting_ranges.hpp"
#include "fuzz_arguments.hpp"
#include "fuzz_text.hpp"
#include "platform/devices/saver/saver_options.hpp"
#include "services/message_text.hpp"

namespace {

using namespace pluvaro;

constexpr std::string_view variablePrefix = "XSCREENSAVER_WINDOW=";
constexpr std::uint32_t largestWindowId = 0x1FFF'FFFF;  // the 29 bits of an X id
// The options of the seven settings, by record (from 1).
constexpr std::array<std::string_view, 8> settingNames = {
    "", "mode", "fields", "grain", "delay", "border", "border-colour", "intro"};

[[noreturn]] void fault(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "saver_options_fuzz: %s (input %s)\n", what.c_str(),
               quotedForMessage(input).c_str());
  std::abort();
}

bool isFlag(int record) {
  return record == 5 || record == 7;
}

bool withinRange(const SettingOption& setting) {
  if (setting.record < 1 || setting.record > 7) return false;
  if (isFlag(setting.record))
    return setting.number == 0 && (setting.flag == 'J' || setting.flag == 'N');
  const SettingRange range = rangeOfRecord(setting.record);
  return setting.flag == 'N' && setting.number >= range.low && setting.number <= range.high;
}

// The speed as --speed names it: 1/8 ... 1/2, 1 ... 64, fastest.
std::string speedText(PcSpeed speed) {
  if (speed.fastest()) return "fastest";
  if (speed.step() < 0) return "1/" + std::to_string(1 << -speed.step());
  return std::to_string(1 << speed.step());
}

// The picture to begin at as --begin names it.
std::string beginText(const BeginChoice& begin) {
  switch (begin.kind) {
    case BeginChoice::Kind::First:
      return "first";
    case BeginChoice::Kind::Random:
      return "random";
    case BeginChoice::Kind::Picture:
      return std::to_string(begin.picture);
  }
  return {};
}

// An id in hexadecimal when odd, in decimal when even: the screen savers write both.
std::string windowIdText(std::uint32_t id) {
  if (id % 2 == 0) return std::to_string(id);
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", id);
  return text;
}

std::vector<std::string> argumentsOf(const SaverOptions& options) {
  std::vector<std::string> arguments;
  if (options.target == SaverOptions::Target::GivenWindow) {
    arguments = {"--window-id", windowIdText(options.windowId)};
  } else if (options.target == SaverOptions::Target::Root) {
    arguments = {"-root"};
  }
  arguments.insert(arguments.end(),
                   {"--speed", speedText(options.speed), "-begin", beginText(options.begin)});
  for (const SettingOption& setting : options.settings) {
    arguments.push_back("--" + std::string(settingNames[setting.record]));
    if (isFlag(setting.record)) {
      arguments.emplace_back(setting.flag == 'J' ? "on" : "off");
    } else {
      arguments.push_back(std::to_string(setting.number));
    }
  }
  if (options.help) arguments.emplace_back("-help");
  if (options.version) arguments.emplace_back("-version");
  return arguments;
}

bool sameOptions(const SaverOptions& a, const SaverOptions& b) {
  return a.target == b.target && a.windowId == b.windowId && a.speed == b.speed &&
         a.begin == b.begin && a.settings == b.settings && a.help == b.help &&
         a.version == b.version;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments = fuzz::argumentsAtNuls(input);
  std::optional<std::string> variable;
  if (!arguments.empty() && arguments[0].starts_with(variablePrefix)) {
    variable = std::string(arguments[0].substr(variablePrefix.size()));
    arguments.erase(arguments.begin());
  }
  const Result<SaverOptions> options =
      parseSaverOptions(arguments, variable ? variable->c_str() : nullptr);
  if (!options) {
    if (!fuzz::oneLineOfText(options.error()))
      fault("a refusal that is not one line of text", input);
    return 0;
  }
  if ((options->target == SaverOptions::Target::GivenWindow) != (options->windowId != 0) ||
      options->windowId > largestWindowId) {
    fault("a window id beyond an X id's bits, or without its target", input);
  }
  if (!std::all_of(options->settings.begin(), options->settings.end(), withinRange)) {
    fault("a setting out of its range", input);
  }
  const BeginChoice& begin = options->begin;
  if ((begin.kind == BeginChoice::Kind::Picture) !=
          (begin.picture >= 1 && begin.picture <= BeginChoice::maxPicture) ||
      (begin.kind != BeginChoice::Kind::Picture && begin.picture != 0)) {
    fault("a picture to begin at beyond the sequence's numbers", input);
  }
  const std::vector<std::string> written = argumentsOf(*options);
  const Result<SaverOptions> again = parseSaverOptions({written.begin(), written.end()}, nullptr);
  if (!again) fault("the written options do not read: " + again.error(), input);
  if (!sameOptions(*again, *options)) fault("the written options read as others", input);
  return 0;
}
