#include "config_soundness.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "services/numbers.hpp"
#include "shown_bytes.hpp"
#include "support/config_bytes.hpp"

namespace pluvaro::testing {
namespace {

constexpr int recordCount = 7;
constexpr std::size_t recordsEnd = 27;

bool inRecordText(std::size_t offset) {
  return offset < recordsEnd && offset % 4 != 3;
}

// The three bytes of record n (1 to 7); bytes beyond the end of the file read as zero.
std::string recordText(const std::string& file, int n) {
  std::string text(3, '\0');
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = static_cast<std::size_t>(4 * (n - 1)) + i;
    if (at < file.size()) text[i] = file[at];
  }
  return text;
}

std::optional<std::int16_t> integerIn(const std::string& text) {
  const Checked<double> parsed = parseNumber(text);
  if (parsed.error != ErrorCode::None) return std::nullopt;
  const Checked<std::int16_t> rounded = roundToInteger(parsed.value);
  if (rounded.error != ErrorCode::None) return std::nullopt;
  return rounded.value;
}

// Each setting as the program holds it once it has started, in the form a save writes it;
// index 1 to 7 by record.
struct StartValues {
  std::array<std::string, recordCount + 1> encoded;
};

std::string integerRecord(std::int16_t value) {
  return assignFixedText(numberText(value), 3);
}

// Reads `file` the way the start-up does: records 6 and 7 first (a record 6 that cannot be read
// has the defaults written over the file, and leaves the border colour at 0), the intro's
// preview borrowing the field count and grain (5 and 1), then records 1 to 5, each failure
// leaving its setting as it was. `file` becomes the file as it stands after the start-up.
StartValues startValues(std::string& file) {
  std::int16_t borderColour = 0;
  if (auto colour = integerIn(recordText(file, 6))) {
    borderColour = *colour;
  } else {
    const std::string defaults = defaultConfigFile();
    if (file.size() < defaults.size()) file.resize(defaults.size(), '\0');
    for (std::size_t at = 0; at < defaults.size(); ++at) {
      if (inRecordText(at)) file[at] = defaults[at];
    }
  }
  const std::string intro = recordText(file, 7);
  const bool introShown = intro[0] == 'J' || intro[0] == 'j';
  std::int16_t screenMode = 0;
  std::int16_t fieldCount = introShown ? 5 : 0;
  std::int16_t maxGrain = introShown ? 1 : 0;
  for (auto [n, setting] : {std::pair{1, &screenMode}, {2, &fieldCount}, {3, &maxGrain}}) {
    if (auto value = integerIn(recordText(file, n))) *setting = *value;
  }
  float delay = 0;
  const Checked<double> parsedDelay = parseNumber(recordText(file, 4));
  if (parsedDelay.error == ErrorCode::None) delay = static_cast<float>(parsedDelay.value);

  StartValues start;
  start.encoded[1] = integerRecord(screenMode);
  start.encoded[2] = integerRecord(fieldCount);
  start.encoded[3] = integerRecord(maxGrain);
  start.encoded[4] = assignFixedText(numberText(delay), 3);
  start.encoded[5] = std::string(1, recordText(file, 5)[0]) + "  ";
  start.encoded[6] = integerRecord(borderColour);
  start.encoded[7] = intro;
  return start;
}

// Whether `text` holds a value that the settings form accepts for record n.
bool acceptedByTheForm(int n, const std::string& text) {
  if (n == 5 || n == 7) {
    return std::string_view("jJnN").find(text[0]) != std::string_view::npos &&
           text.substr(1) == "  ";
  }
  if (n == 4) {
    const Checked<double> delay = parseNumber(text);
    return delay.error == ErrorCode::None && delay.value >= 0 && delay.value <= 99;
  }
  constexpr std::array<std::array<int, 2>, recordCount + 1> ranges{
      {{0, 0}, {7, 13}, {1, 20}, {1, 10}, {0, 0}, {0, 0}, {1, 15}, {0, 0}}};
  const auto value = integerIn(text);
  const auto& range = ranges[static_cast<std::size_t>(n)];
  return value && *value >= range[0] && *value <= range[1];
}

}  // namespace

::testing::AssertionResult configStaysSound(const std::optional<std::string>& before,
                                            const std::string& after) {
  const std::string original = before.value_or("");
  if (after.size() < original.size()) {
    return ::testing::AssertionFailure()
           << "the file shrank from " << shownBytes(original) << " to " << shownBytes(after);
  }
  if (!before && after.size() < recordsEnd) {
    return ::testing::AssertionFailure()
           << "the missing file was not created: " << shownBytes(after);
  }
  for (std::size_t at = 0; at < after.size(); ++at) {
    if (inRecordText(at)) continue;
    const char expected = at < original.size() ? original[at] : '\0';
    if (after[at] != expected) {
      return ::testing::AssertionFailure()
             << "byte " << at << ", outside the record texts, changed: " << shownBytes(original)
             << " became " << shownBytes(after);
    }
  }

  std::string started = before ? original : defaultConfigFile();
  const StartValues start = startValues(started);
  for (int n = 1; n <= recordCount; ++n) {
    const std::string now = recordText(after, n);
    if (now == recordText(started, n) || now == start.encoded[static_cast<std::size_t>(n)] ||
        acceptedByTheForm(n, now)) {
      continue;
    }
    return ::testing::AssertionFailure() << "record " << n << " holds " << shownBytes(now)
                                         << ", neither the form's value nor the "
                                         << shownBytes(start.encoded[static_cast<std::size_t>(n)])
                                         << " read at start-up; the file " << shownBytes(original)
                                         << " became " << shownBytes(after);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pluvaro::testing
