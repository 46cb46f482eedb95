#pragma once
// The host of every real device (the window, the terminal, the screen saver, the web page): the
// program runs on an emulated PC of a set speed (see EmulatedPc), and the host's own work
// happens at the frame boundaries of that PC, on the program's thread, from service(): the
// device's input is pumped (HostDevice), the host keys carried out, the status shown, and the
// screen presented when it changed (or a redraw was asked), at most once per frame period, and
// not while the device cannot be seen (presentationDue). All time is read from the injected
// WallClock.
//
// At a set speed every key poll and clock reading raises attention, exactly as on the simulated
// PC, so that the timer event is delivered at the same step as there; service() returns at once
// between frame boundaries.
//
// The session is recorded as it goes (SessionRecord): the keys typed, each stamped with the
// emulated moment of the poll that receives it, the changes of speed and the jumps of the clock,
// so that Ctrl+F6 can write the recipe of the screen, which pluvaro-sim draws again exactly. A
// recorded session can also be played again on the host itself (replay(), SessionReplay).
//
// What it tells of the settings file (saves that failed or replaced another program's, values
// that draw nothing) is SettingsFileNews's; the host only shows it in the status line.
//
// A session may begin at a later picture of the sequence (beginAtPicture()): from power-on up
// to the moment the restart of that picture clears the screen, the emulated PC runs unseen and
// unpaced, as on the simulated PC (nothing is presented, nothing waits), at its set speed (the
// default one for the fastest step, which has no emulated time to run ahead in); from there on
// it is shown and paced. That run is part of the session: its recipe runs through it again.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/pacing/emulated_pc.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "platform/shared/pacing/session_record.hpp"
#include "platform/shared/pacing/session_replay.hpp"
#include "platform/shared/pacing/settings_file_news.hpp"
#include "platform/shared/pacing/status_line.hpp"
#include "platform/shared/pacing/still_screen_key.hpp"
#include "services/host.hpp"
#include "services/keys.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

class PacedHost final : public Host {
 public:
  // `keeper` keeps the pictures of HostCommand::KeepPicture and KeepRecipe; without one those
  // commands do nothing.
  PacedHost(HostDevice& device, WallClock& wall, PictureKeeper* keeper = nullptr);
  PacedHost(const PacedHost&) = delete;
  PacedHost& operator=(const PacedHost&) = delete;

  void attach(HostLink link) override;
  // The device lets go of its display, after drawing the last screen where it stays in sight.
  void detach() override;
  bool canShowMode(int) const override { return facts_.graphics; }
  void beforeTimedOperation() override {
    const bool boundary = pc_.charge();
    frameDue_ = frameDue_ || boundary;
    if (boundary || everyChargeAttends_) attention_->store(true, std::memory_order_relaxed);
  }
  // Ends the program (ProgramEnd{0, ""}) when the device is gone or a stop was requested.
  void service() override;
  std::uint64_t timeOfDayMicros() override;
  std::uint64_t monotonicMicros() override;
  void idle() override;
  // A failed save of the settings (or read of them) is told at the next frame boundary.
  void failureSkipped(ErrorCode code, const std::string& detail) override {
    settingsNews_.noteFailure(code, detail);
  }
  // A save that replaces another program's changes is told at the next frame boundary.
  void settingsOverwritten(const std::vector<int>& records) override {
    settingsNews_.noteOverwrite(records);
  }

  // The speed the run starts at; before the machine is attached.
  void startAt(PcSpeed speed);
  // Plays `replay` again instead of starting afresh: its time of day, its speed, and its keys,
  // changes of speed and clock jumps at their moments; the run ends at the replay's end. The
  // user's own keys still count. Before the machine is attached.
  void replay(SessionReplay replay);
  // Begins the session at picture `picture` (1 being the first, after the title screen) of the
  // sequence, seen from the restart that clears the screen for it: the pictures before it, and
  // the title screen, are drawn unseen. The one key that leaves the title screen is typed as on
  // a device where nobody types (StillScreenKey). What the device reports meanwhile is held and
  // taken at the beginning: its keys come while the restart discards them, the host's own keys
  // are carried out then; a window closed or a stop requested ends the run at once. After
  // startAt(), before the machine is attached; not with replay().
  void beginAtPicture(int picture);
  // Counts the pictures' restarts of an unseen run; from the first on no title screen can come,
  // and the key that leaves it is not typed.
  void timerArmed(TimerAction action) override;
  PcSpeed speed() const { return pc_.speed(); }
  // The speed as the host shows it: "1 pass/ms", or with the speed reached when the PC falls
  // behind, "64 pass/ms (reached 23.4)"; "fastest".
  std::string speedStatus() const;
  const EmulatedPc& emulatedPc() const { return pc_; }

  // The settings file the program finds at the start, for the recipes of the screen.
  void setStartupSettings(StartupSettings settings) {
    record_.setStartupSettings(std::move(settings));
  }
  // The lines for standard error once the program has ended as `end` says and the host has let
  // go of the display: the settings that were not saved or that replaced another program's, a
  // failed start in the user's words.
  std::vector<std::string> closingNotes(const ProgramEnd& end) const {
    return settingsNews_.closingNotes(end, record_.startupSettings());
  }

 private:
  void handle(const DeviceInput& input);  // ends the run, types the keys, carries out the commands
  // Serves the unseen run; true once it has ended, when the shown session's service follows.
  bool serveUnseen();
  void beginShowing();
  // What the replay makes at this frame boundary; ends the run at its end.
  void replayDue();
  void setCost(std::uint64_t costNanos);
  void announceSpeed();       // shows the new speed
  void typeKey(KeyText key);  // a full queue drops the key (and the replay's queue the same)
  void carryOut(HostCommand command);
  void changeSpeed(PcSpeed speed);
  void tell(std::string message);
  void showStatus();
  void typeForStillScreen();
  void presentWhenDue();
  void reportSpeedReached();
  Frame frameNow(bool blinkLit) const;
  // The session up to the screen as it stands, from which pluvaro-sim draws that screen again.
  SessionRecipe recipeOfScreen() const;

  HostDevice& device_;
  WallClock& wall_;
  PictureKeeper* keeper_;
  DeviceFacts facts_;
  EmulatedPc pc_;
  SessionRecord record_;
  std::optional<SessionReplay> replay_;
  // The run up to the picture the session begins at, while it lasts.
  struct UnseenRun {
    int picture = 1;
    int restartsArmed = 0;
    // The screen's version when the restart of `picture` was armed: its first change is the
    // clearing of the screen for that picture.
    std::optional<std::uint64_t> versionAtRestart;
    PcSpeed shownSpeed;  // from the beginning on
    DeviceInput held;    // what the device reported meanwhile
    std::uint64_t lastPumpWall = 0;
  };
  std::optional<UnseenRun> unseen_;
  StatusLine status_;
  StillScreenKey stillScreenKey_;
  bool typesStillScreenKey_;
  // The emulated moment of the key poll or clock reading whose frame boundary is served.
  std::uint64_t servedOperationNanos_ = 0;
  std::optional<HostLink> link_;
  std::atomic<bool>* attention_ = nullptr;
  bool everyChargeAttends_ = true;
  bool frameDue_ = true;
  std::uint64_t startOfDayMicros_ = 0;
  // What was presented, and what is asked of the next frame.
  std::uint64_t presentedVersion_ = 0;
  bool presentedOnce_ = false;
  std::uint64_t lastPresentWall_ = 0;
  bool blinkLitShown_ = true;
  bool redrawWanted_ = true;
  bool wholeWanted_ = true;
  bool wasVisible_ = true;
  std::string speedStatusShown_;
  std::uint64_t speedStatusWall_ = 0;
  SettingsFileNews settingsNews_;
};

}  // namespace pluvaro
