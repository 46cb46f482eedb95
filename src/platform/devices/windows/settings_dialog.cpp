/*
 * Shows the settings in a modal dialog and saves them on OK. The file's bytes become a
 * DialogOpening, which fill() puts into the controls; on OK, fields() reads them back,
 * acceptFields checks them, and the file and then the registry are written. A failure on the way
 * is told to the user and leaves the dialog open. The SettingsDialog object lives on the caller's
 * stack and is found again through the dialog's user data.
 */
#include "platform/devices/windows/settings_dialog.hpp"

#include <commctrl.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/config_file_name.hpp"
#include "config/setting_ranges.hpp"
#include "config/settings_file_bytes.hpp"
#include "platform/devices/windows/begin_at_random.hpp"
#include "platform/devices/windows/settings_dialog_controls.hpp"
#include "platform/devices/windows/settings_dialog_model.hpp"
#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/os/settings_capture.hpp"

namespace pluvaro {
namespace {

std::wstring wide(const std::string& text) {
  // With -1 as the length the count includes the closing zero, so "abc" gives 4 and the string
  // gets 3 units; the zero lands on the string's own terminator. A failed count of 0 gives an
  // empty string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring units(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, units.data(), length);
  return units;
}

std::string utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::string controlText(HWND dialog, int control) {
  HWND box = GetDlgItem(dialog, control);
  // The extra unit is room for the closing zero; GetWindowTextW returns the length without it, and
  // the resize cuts the text to that.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return utf8(text);
}

// Each numeric setting's record, label, box and spin button; the screen mode has its drop-down.
struct NumberBox {
  int record, label, box, spin;
  // The member pointer lets fill() and fields() run over one table, so a box is read back into the
  // field it was filled from.
  std::string DialogFields::*field;
};
constexpr std::array<NumberBox, 4> numberBoxes{{
    {2, PLUVARO_FIELDS_LABEL, PLUVARO_FIELDS, PLUVARO_FIELDS_SPIN, &DialogFields::fieldCount},
    {3, PLUVARO_GRAIN_LABEL, PLUVARO_GRAIN, PLUVARO_GRAIN_SPIN, &DialogFields::maxGrain},
    {4, PLUVARO_DELAY_LABEL, PLUVARO_DELAY, PLUVARO_DELAY_SPIN, &DialogFields::delay},
    {6, PLUVARO_COLOUR_LABEL, PLUVARO_COLOUR, PLUVARO_COLOUR_SPIN, &DialogFields::borderColour},
}};

// The control that holds record `record`.
int controlOf(int record) {
  if (record == 1) return PLUVARO_MODE;
  for (const NumberBox& n : numberBoxes) {
    if (n.record == record) return n.box;
  }
  // Record 7, and any number not handled above, ends at the intro check box.
  return record == 5 ? PLUVARO_BORDER : PLUVARO_INTRO;
}

class SettingsDialog {
 public:
  explicit SettingsDialog(DialogOpening opening) : opening_(std::move(opening)) {
    // The list is built from the mode as held, so a mode the program does not know still has an
    // entry that can be shown as chosen.
    modes_ = modeChoices(opening_.fields.screenMode);
  }
  ~SettingsDialog() {
    if (swatch_ != nullptr) DeleteObject(swatch_);
  }
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // DialogBoxParamW passes the object's address in the LPARAM of WM_INITDIALOG. Messages that
    // arrive earlier, such as WM_SETFONT, find null here and get the default handling.
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
    auto* self = reinterpret_cast<SettingsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self == nullptr ? FALSE : self->handle(dialog, message, w, l);
  }

 private:
  INT_PTR handle(HWND dialog, UINT message, WPARAM w, LPARAM l);
  void fill(HWND dialog);
  DialogFields fields(HWND dialog) const;
  void accept(HWND dialog);
  // Tells the user `text` over the dialog, which stays open.
  static void tell(HWND dialog, const std::string& text) {
    MessageBoxW(dialog, wide(text).c_str(), L"Pluvaro", MB_OK | MB_ICONWARNING);
  }

  DialogOpening opening_;
  std::vector<ModeChoice> modes_;
  // Owned by the dialog object: Windows paints with the brush after the handler returns, so it
  // must live until it is replaced or the dialog is gone.
  HBRUSH swatch_ = nullptr;
};

void SettingsDialog::fill(HWND dialog) {
  const DialogFields& f = opening_.fields;
  SetDlgItemTextW(dialog, PLUVARO_MODE_LABEL, wide(fieldLabel(1)).c_str());
  HWND modes = GetDlgItem(dialog, PLUVARO_MODE);
  // An entry's index in the drop-down is also its index in modes_, which fields() relies on; the
  // list must therefore keep the order in which the entries are added.
  for (std::size_t i = 0; i < modes_.size(); ++i) {
    SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(modes_[i].name).c_str()));
    if (modes_[i].mode == f.screenMode) SendMessageW(modes, CB_SETCURSEL, i, 0);
  }
  for (const NumberBox& n : numberBoxes) {
    SetDlgItemTextW(dialog, n.label, wide(fieldLabel(n.record)).c_str());
    const SettingRange range = rangeOfRecord(n.record);
    SendDlgItemMessageW(dialog, n.spin, UDM_SETRANGE32, static_cast<WPARAM>(range.low),
                        static_cast<LPARAM>(range.high));
    // The box shows the file's text, which the spin button would put in its range.
    SetDlgItemTextW(dialog, n.box, wide(f.*n.field).c_str());
  }
  SetDlgItemTextW(dialog, PLUVARO_BORDER, wide(fieldLabel(5)).c_str());
  SetDlgItemTextW(dialog, PLUVARO_INTRO, wide(fieldLabel(7)).c_str());
  SetDlgItemTextW(dialog, PLUVARO_BEGIN_AT_RANDOM, wide(beginAtRandomLabel()).c_str());
  CheckDlgButton(dialog, PLUVARO_BORDER, f.border ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, PLUVARO_INTRO, f.intro ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, PLUVARO_BEGIN_AT_RANDOM, beginAtRandom() ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextW(dialog, PLUVARO_NOTICE, wide(opening_.notice).c_str());
  ShowWindow(GetDlgItem(dialog, PLUVARO_NOTICE), opening_.notice.empty() ? SW_HIDE : SW_SHOW);
}

DialogFields SettingsDialog::fields(HWND dialog) const {
  DialogFields f;
  const LRESULT chosen = SendDlgItemMessageW(dialog, PLUVARO_MODE, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is chosen; screenMode then stays as DialogFields starts it.
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < modes_.size()) {
    f.screenMode = modes_[static_cast<std::size_t>(chosen)].mode;
  }
  for (const NumberBox& n : numberBoxes) f.*n.field = controlText(dialog, n.box);
  f.border = IsDlgButtonChecked(dialog, PLUVARO_BORDER) == BST_CHECKED;
  f.intro = IsDlgButtonChecked(dialog, PLUVARO_INTRO) == BST_CHECKED;
  return f;
}

// The settings file written whole: the file as it is now (which another program may have
// changed since the dialog opened) with every record replaced, as the settings form's save
// leaves it.
std::optional<std::string> saveSettingsFile(const Settings& s) {
  const StartupSettings now = captureStartupSettings(configFileName);
  // The new bytes are built on the present ones, so a file that cannot be read is left alone.
  if (!now.unreadable.empty()) return std::string(configFileName) + ": " + now.unreadable;
  Result<WholeFile> file = WholeFile::create(configFileName);
  if (!file) return std::string(configFileName) + ": " + file.error();
  {
    std::ofstream out(file->temporary(), std::ios::binary);
    const std::string bytes = savedSettingsFileBytes(now.bytes.value_or(""), s);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails at the last
    // moment, and the temporary file is closed before the commit.
    out.close();
    if (!out) return std::string(configFileName) + ": cannot write the file";
  }
  if (Result<void> done = file->commit(); !done) {
    return std::string(configFileName) + ": " + done.error();
  }
  return std::nullopt;
}

// The order matters: the fields are checked before anything is written, and the registry comes
// after the file. When the registry refuses, the settings file has already been saved, and another
// OK writes both again.
void SettingsDialog::accept(HWND dialog) {
  const std::variant<Settings, Refusal> accepted = acceptFields(fields(dialog), opening_.held);
  if (const Refusal* refusal = std::get_if<Refusal>(&accepted)) {
    tell(dialog, refusal->message);
    HWND control = GetDlgItem(dialog, controlOf(refusal->record));
    // Unlike a bare SetFocus, this message also keeps the dialog's default button right and
    // selects the text of an edit box.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return;
  }
  if (const std::optional<std::string> failed = saveSettingsFile(std::get<Settings>(accepted))) {
    tell(dialog, "De instellingen zijn niet opgeslagen (" + *failed + ").");
    return;
  }
  if (!storeBeginAtRandom(IsDlgButtonChecked(dialog, PLUVARO_BEGIN_AT_RANDOM) == BST_CHECKED)) {
    tell(dialog, "De keuze van het eerste plaatje is niet opgeslagen.");
    return;
  }
  EndDialog(dialog, IDOK);
}

INT_PTR SettingsDialog::handle(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG:
      fill(dialog);
      return TRUE;  // the focus on the first control
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case IDOK:
          accept(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case PLUVARO_COLOUR:
          // Repainting the swatch makes it ask for its brush again through WM_CTLCOLORSTATIC
          // below, where the new text is read.
          if (HIWORD(w) == EN_CHANGE) {
            InvalidateRect(GetDlgItem(dialog, PLUVARO_COLOUR_SWATCH), nullptr, TRUE);
          }
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CTLCOLORSTATIC: {
      if (reinterpret_cast<HWND>(l) != GetDlgItem(dialog, PLUVARO_COLOUR_SWATCH)) return FALSE;
      const std::optional<Rgb> colour = borderSwatch(controlText(dialog, PLUVARO_COLOUR));
      // A text that is no valid colour gives the dialog's own face colour. This is a system brush,
      // which must not be deleted, so it is not kept in swatch_.
      if (!colour) return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      if (swatch_ != nullptr) DeleteObject(swatch_);
      swatch_ = CreateSolidBrush(RGB(colour->red, colour->green, colour->blue));
      return reinterpret_cast<INT_PTR>(swatch_);
    }
    default:
      return FALSE;
  }
}

}  // namespace

bool runSettingsDialog(HWND owner) {
  // The up-down class must be registered before the dialog is created, or its spin buttons could
  // not be made and the dialog would fail to open.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  const StartupSettings file = captureStartupSettings(configFileName);
  DialogOpening opening = openDialogOn(file.bytes);
  // This notice replaces the one from openDialogOn. OK reads the file anew in saveSettingsFile,
  // which refuses for as long as the file stays unreadable.
  if (!file.unreadable.empty()) {
    opening.notice = std::string(configFileName) + " is niet te lezen (" + file.unreadable +
                     "); OK schrijft er niets over.";
  }
  SettingsDialog settings(std::move(opening));
  // An owner that has gone meanwhile (a handle from an old command line) owns nothing.
  if (owner != nullptr && IsWindow(owner) == FALSE) owner = nullptr;
  // DialogBoxParamW returns after the dialog has closed, so the local `settings` outlives its use.
  // IDOK (1) and IDCANCEL (2) both count as shown; 0 and -1 mean that the dialog could not be
  // opened.
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(PLUVARO_SETTINGS_DIALOG),
                         owner, SettingsDialog::procedure, reinterpret_cast<LPARAM>(&settings)) > 0;
}

}  // namespace pluvaro
