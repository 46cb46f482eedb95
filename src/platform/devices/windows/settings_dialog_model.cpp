#include "platform/devices/windows/settings_dialog_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "config/record_text.hpp"
#include "config/setting_ranges.hpp"
#include "config/setting_records.hpp"
#include "config/settings_file_bytes.hpp"
#include "services/numbers.hpp"
#include "services/screen_modes.hpp"

namespace pluvaro {
namespace {

// The name of each setting in the dialog's messages, by record.
constexpr std::array<const char*, 8> settingNames{
    "",
    "Schermmodus",
    "Hoeveelheid pixelvelden",
    "Maximale korrelgrootte",
    "Vertraging",
    "Border",
    "Kleur border",
    "Intro scherm",
};

std::string DialogFields::*numberField(int record) {
  switch (record) {
    case 1:
      return &DialogFields::screenMode;
    case 2:
      return &DialogFields::fieldCount;
    case 3:
      return &DialogFields::maxGrain;
    case 4:
      return &DialogFields::delay;
    default:
      return &DialogFields::borderColour;
  }
}

// A number as the dialog shows it: as the program writes it, without the sign position of a
// positive number, and with a 0 before a leading point (0.5, where the file holds " .5").
std::string shownNumber(const std::string& programText) {
  std::string text = programText[0] == ' ' ? programText.substr(1) : programText;
  const std::size_t point = text.find('.');
  if (point == 0 || (point == 1 && text[0] == '-')) text.insert(point, "0");
  return text;
}

std::string shownNumber(double value) {
  return shownNumber(numberText(static_cast<std::int16_t>(value)));
}

// A record's bytes that hold no number the program can store, as a text the dialog can show:
// blanks and code 0 dropped, other bytes beyond printable ASCII as "?".
std::string shownBytes(const RecordText& text) {
  std::string shown;
  for (const char c : text) {
    if (c == ' ' || c == '\0') continue;
    shown += c > ' ' && c < 127 ? c : '?';
  }
  return shown;
}

bool validFlag(const FlagText& flag) {
  return std::string_view("JjNn").find(flag[0]) != std::string_view::npos;
}

// "a, b en c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " en " : ", ";
    text += items[i];
  }
  return text;
}

std::string lowered(const char* name) {
  std::string text(name);
  text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// The number of a field's text: digits, with a "-" before them, and for the delay a decimal
// point or comma with digits after it; blanks around it are allowed. Nothing for any other text.
std::optional<double> numberOf(const std::string& field, bool fraction) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::string text = field.substr(first, field.find_last_not_of(' ') - first + 1);
  std::replace(text.begin(), text.end(), ',', '.');
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  const std::size_t point = text.find('.');
  const bool wellFormed =
      text.size() > digits &&
      std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                  [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
      std::count(text.begin(), text.end(), '.') <= 1 && (fraction || point == std::string::npos) &&
      text.find_first_of("0123456789") != std::string::npos;
  if (!wellFormed) return std::nullopt;
  const Checked<double> number = parseNumber(text);
  if (number.failed()) return std::nullopt;
  return number.value;
}

// The numeric field of record `record` checked as the settings form checks its entry: a number
// within the form's range, whole but for the delay, which must come back from the file as it is.
std::variant<double, Refusal> checkedNumber(const DialogFields& fields, int record) {
  const std::string& text = fields.*numberField(record);
  const char* name = settingNames[static_cast<std::size_t>(record)];
  const bool delay = record == 4;
  const std::optional<double> number = numberOf(text, delay);
  if (!number) {
    if (!delay && numberOf(text, true)) {
      return Refusal{record, std::string(name) + ": " + text + " is geen heel getal."};
    }
    return Refusal{record, std::string(name) + ": \"" + text + "\" is geen getal."};
  }
  const SettingRange range = rangeOfRecord(record);
  if (*number < range.low || *number > range.high) {
    return Refusal{record, std::string(name) + ": kies " + shownNumber(range.low) + " tot en met " +
                               shownNumber(range.high) + " (niet " + text + ")."};
  }
  if (delay) {
    const auto single = static_cast<float>(*number);
    const Checked<float> kept = singleFromRecordText(singleRecordText(single));
    if (kept.failed() || kept.value != single) {
      return Refusal{record, std::string(name) + ": " + text +
                                 " past niet in de drie tekens van pluvaro.cfg; kies een heel "
                                 "getal, of tienden onder de 1."};
    }
  }
  return *number;
}

// A flag as OK saves it: the flag read when the check box says what it said, else "J" or "N".
FlagText savedFlag(const FlagText& held, bool on) {
  if (validFlag(held) && flagIsOn(held) == on) return held;
  return {on ? 'J' : 'N', ' ', ' '};
}

// The colours of a mode's palette as its name says them: "16 kleuren", or "monochroom" for the
// shades of grey of a monochrome screen.
std::string colourWords(int mode) {
  const int size = paletteSize(mode);
  const Palette& palette = defaultPalette(mode);
  const bool greys = std::all_of(palette.begin(), palette.begin() + size,
                                 [](Rgb c) { return c.red == c.green && c.green == c.blue; });
  if (greys && size > 2) return "monochroom";
  return std::to_string(size) + " kleuren";
}

}  // namespace

DialogOpening openDialogOn(const std::optional<std::string>& bytes) {
  const SettingsRead read = settingsFromFileBytes(bytes ? *bytes : defaultSettingsFileBytes());
  DialogOpening opening;
  opening.held = read.settings;
  const Settings& s = read.settings;
  std::vector<std::string> refused;
  for (const SettingRecord& r : settingRecords) {
    const std::string name = lowered(settingNames[static_cast<std::size_t>(r.record)]);
    if (r.kind == SettingKind::Flag) {
      const FlagText& flag = s.*r.flag;
      (r.record == 5 ? opening.fields.border : opening.fields.intro) = flagIsOn(flag);
      if (!validFlag(flag)) {
        const std::string shown = shownBytes({flag[0], ' ', ' '});
        std::string item = name;
        item += shown.empty() ? " leeg" : " \"" + shown + "\"";
        refused.push_back(item);
      }
      continue;
    }
    std::string& field = opening.fields.*numberField(r.record);
    if (read.undecodable[static_cast<std::size_t>(r.record)]) {
      field = shownBytes(read.text[static_cast<std::size_t>(r.record)]);
    } else if (r.kind == SettingKind::Single) {
      field = shownNumber(numberText(s.*r.single));
    } else {
      field = shownNumber(numberText(s.*r.integer));
    }
    if (std::holds_alternative<Refusal>(checkedNumber(opening.fields, r.record))) {
      refused.push_back(name + " " + (field.empty() ? "leeg" : field));
    }
  }
  if (!refused.empty()) {
    opening.notice =
        "pluvaro.cfg bevat wat het instellingenscherm niet aanneemt: " + listed(refused) +
        ". Kies andere waarden voor OK.";
  }
  return opening;
}

std::vector<ModeChoice> modeChoices(const std::string& held) {
  std::vector<ModeChoice> choices;
  const SettingRange range = rangeOfRecord(1);
  for (int mode = static_cast<int>(range.low); mode <= static_cast<int>(range.high); ++mode) {
    const ModeEntry* entry = findScreenMode(mode);
    if (entry == nullptr) continue;
    choices.push_back({std::to_string(mode), std::to_string(mode) + ": " +
                                                 std::to_string(entry->pixelWidth) + " \u00D7 " +
                                                 std::to_string(entry->pixelHeight) + ", " +
                                                 colourWords(mode)});
  }
  const bool listed = std::any_of(choices.begin(), choices.end(),
                                  [&](const ModeChoice& c) { return c.mode == held; });
  if (!listed) {
    choices.insert(choices.begin(),
                   {held, (held.empty() ? "leeg" : held) + ": geen schermmodus van Pluvaro"});
  }
  return choices;
}

std::string fieldLabel(int record) {
  const auto ranged = [&](const char* label) {
    const SettingRange range = rangeOfRecord(record);
    return std::string(label) + " [" + shownNumber(range.low) + " tmt " + shownNumber(range.high) +
           "]:";
  };
  switch (record) {
    case 1:
      return "&Schermmodus:";
    case 2:
      return ranged("&Hoeveelheid pixelvelden");
    case 3:
      return ranged("&Maximale korrelgrootte");
    case 4:
      return ranged("&Vertraging in seconden/100");
    case 5:
      return "&Border tekenen";
    case 6:
      return ranged("&Kleur border");
    default:
      return "&Intro scherm tonen";
  }
}

std::string beginAtRandomLabel() {
  return "Beginnen bij een &willekeurig plaatje";
}

std::variant<Settings, Refusal> acceptFields(const DialogFields& fields, const Settings& held) {
  Settings s = held;
  for (const SettingRecord& r : settingRecords) {
    if (r.kind == SettingKind::Flag) continue;
    const std::variant<double, Refusal> number = checkedNumber(fields, r.record);
    if (const Refusal* refusal = std::get_if<Refusal>(&number)) return *refusal;
    const double value = std::get<double>(number);
    if (r.kind == SettingKind::Single) {
      s.*r.single = static_cast<float>(value);
    } else {
      s.*r.integer = static_cast<std::int16_t>(value);
    }
  }
  s.borderFlag = savedFlag(held.borderFlag, fields.border);
  s.introFlag = savedFlag(held.introFlag, fields.intro);
  return s;
}

std::optional<Rgb> borderSwatch(const std::string& colourText) {
  DialogFields fields;
  fields.borderColour = colourText;
  const std::variant<double, Refusal> colour = checkedNumber(fields, 6);
  if (!std::holds_alternative<double>(colour)) return std::nullopt;
  // The settings form's screen is mode 12.
  return defaultPalette(12)[static_cast<std::size_t>(std::get<double>(colour))];
}

}  // namespace pluvaro
