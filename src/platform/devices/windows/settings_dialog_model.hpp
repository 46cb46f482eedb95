#pragma once
// What the screen saver's settings dialog shows and takes, without any of Windows: the seven
// settings as the contents of its controls, the names of the screen modes in its drop-down, the
// labels with the settings form's ranges, and the check of what the user entered, which takes
// what the settings form takes and nothing else. The dialog (settings_dialog.cpp) only moves
// these into its controls and back. Its texts are Dutch, as the program's own are.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/settings.hpp"
#include "services/palette.hpp"

namespace pluvaro {

// The contents of the controls: the screen mode chosen in the drop-down and the texts of the
// four number boxes (each as ModeChoice::mode or as typed), and the two check boxes.
struct DialogFields {
  std::string screenMode, fieldCount, maxGrain, delay, borderColour;
  bool border = false, intro = false;
  friend bool operator==(const DialogFields&, const DialogFields&) = default;
};

// The dialog as it opens on a settings file.
struct DialogOpening {
  DialogFields fields;
  // The settings as the program reads them; a check box left as it was keeps its flag's text.
  Settings held;
  // Empty, or the line that tells the user that the file holds values the settings form does
  // not take, and which.
  std::string notice;
};

// The dialog on a file of `bytes`, or on the defaults the program writes when there is none.
DialogOpening openDialogOn(const std::optional<std::string>& bytes);

// One entry of the screen mode's drop-down: the mode as the fields hold it, and its name.
struct ModeChoice {
  std::string mode;
  std::string name;
  friend bool operator==(const ModeChoice&, const ModeChoice&) = default;
};

// The modes the settings form takes, in order ("7: 320 × 200, 16 kleuren"), after the mode
// `held` when it is none of them, so that the drop-down shows what the file holds.
std::vector<ModeChoice> modeChoices(const std::string& held);

// The label of the control of record `record` (1 to 7), its access key after "&" as Windows marks
// it, with the range the settings form takes: "&Hoeveelheid pixelvelden [1 tmt 20]:".
std::string fieldLabel(int record);
// The label of the check box of the saver's first picture.
std::string beginAtRandomLabel();

// A field that OK does not take: its record, and the message that says why.
struct Refusal {
  int record = 0;
  std::string message;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// What OK makes of the fields: the settings to save, or the first field in record order that it
// refuses. `held` is DialogOpening::held.
std::variant<Settings, Refusal> acceptFields(const DialogFields& fields, const Settings& held);

// The colour of the border's swatch for the colour box's text, in the 16 colours of the settings
// form's own screen; nothing when the text is no colour that the form takes.
std::optional<Rgb> borderSwatch(const std::string& colourText);

}  // namespace pluvaro
