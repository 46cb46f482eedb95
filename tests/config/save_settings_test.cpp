/*
 * Checks what saveSettings and writeDefaultSettings leave in the file, in the settings and with
 * the host. A save discards waiting keys, opens the file and writes seven records in order, taking
 * the field count and maximum grain from the pending values rather than from the settings. A timer
 * event can abandon it between these steps, and a failed write is either passed over or ends in an
 * error report, depending on the trap state. The tests compare file bytes, settings, open
 * descriptors and the records reported as overwritten.
 */
#include <string>

#include "config/config_file.hpp"
#include "config_fixture.hpp"
#include "services/unwind.hpp"

namespace pluvaro::testing {
namespace {

using std::filesystem::perms;

std::string bytes(const FlagText& text) {
  return std::string(text.data(), text.size());
}

// The explicit length keeps the zero bytes; without it the string would end at the first one.
const std::string defaultFile(
    "\x20\x31\x32\0\x20\x31\x20\0\x20\x32\x20\0\x20\x30\x20\0\x4E\x20\x20\0\x20\x31\x20\0\x4A\x20"
    "\x20",
    27);

class SaveSettingsTest : public ConfigTest {
 protected:
  // Settings that differ from the defaults in every record.
  static void editSettings(Configuration& c) {
    Settings& s = c.settings;
    s.screenMode = 9;
    s.fieldCount = 5;  // the preview's value; the save takes the pending one
    s.maxGrain = 1;
    s.delayHundredths = 0.5f;
    s.borderFlag = {'j', ' ', ' '};
    s.borderColour = 14;
    s.introFlag = {'n', ' ', ' '};
    // Unlike the 5 and 1 above, these are the values expected in records 2 and 3.
    c.pending = {20, 10};
  }
};

TEST_F(SaveSettingsTest, TheDefaultFileHasTwentySevenBytesWithZeroGaps) {
  writeDefaultSettings(machine, config);
  EXPECT_EQ(fileBytes(), defaultFile);
  // The flags take effect at once, the numbers only when their records are read.
  EXPECT_EQ(bytes(config.settings.borderFlag), "N  ");
  EXPECT_EQ(bytes(config.settings.introFlag), "J  ");
  EXPECT_EQ(config.settings.screenMode, 0);
  EXPECT_EQ(config.settings.borderColour, 0);
  EXPECT_EQ(std::string(config.recordText[1].data(), 3), " 12");
  EXPECT_EQ(std::string(config.recordText[6].data(), 3), " 1 ");
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(SaveSettingsTest, ASaveWritesEveryRecordAndKeepsTheFourthBytesAndTheTail) {
  // A byte that none of the saved texts contains, repeated well past the records, shows any cut or
  // overwriting behind them.
  const std::string tail(1000, '\xAA');
  writeFile(recordFile({"abc", "def", "ghi", "jkl", "mno", "pqr", "stu"}, '|') + tail);
  editSettings(config);
  saveSettings(machine, config);
  EXPECT_EQ(fileBytes(), recordFile({" 9 ", " 20", " 10", " .5", "j  ", " 14", "n  "}, '|') + tail);
  // The save also moves the pending values into the settings: 5 becomes 20, and maxGrain 1 becomes
  // 10.
  EXPECT_EQ(config.settings.fieldCount, 20);
  EXPECT_EQ(config.settings.maxGrain, 10);
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(SaveSettingsTest, WhatIsSavedReadsBackAsTheSameSettings) {
  editSettings(config);
  saveSettings(machine, config);
  EXPECT_EQ(fileBytes().substr(12, 3), "\x20\x2E\x35");
  // A fresh configuration, so the values compared below can only have come from the file.
  Configuration loaded;
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  for (int record = 1; record <= 7; ++record) loadRecord(machine, file, loaded, record);
  const Settings& s = loaded.settings;
  EXPECT_EQ(s.screenMode, 9);
  EXPECT_EQ(s.fieldCount, 20);
  EXPECT_EQ(s.maxGrain, 10);
  EXPECT_EQ(s.delayHundredths, 0.5f);
  EXPECT_EQ(bytes(s.borderFlag), "j  ");
  EXPECT_TRUE(flagIsOn(s.borderFlag));
  EXPECT_EQ(s.borderColour, 14);
  EXPECT_EQ(bytes(s.introFlag), "n  ");
}

TEST_F(SaveSettingsTest, ADelayWithMoreThanThreeCharactersIsCut) {
  // 12.5 takes a space and four characters; the record keeps the first three, so the fraction is
  // lost and 12 is read back.
  config.settings.delayHundredths = 12.5f;
  saveSettings(machine, config);
  EXPECT_EQ(fileBytes().substr(12, 3), " 12");
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  loadRecord(machine, file, config, 4);
  EXPECT_EQ(config.settings.delayHundredths, 12.0f);
}

TEST_F(SaveSettingsTest, WaitingKeysAreDiscardedFirst) {
  host.type(keys::Esc);
  host.type(KeyText::character('7'));
  host.type(keys::F1);
  saveSettings(machine, config);
  EXPECT_TRUE(machine.keys.empty());
  // The keys do not end the save: all seven records are written, 6 * 4 + 3 bytes.
  EXPECT_EQ(fileBytes().size(), 27u);
}

TEST_F(SaveSettingsTest, AReadOnlyFileIsLeftAsItWasWhileTheSettingsTakeEffect) {
  writeFile(defaultFile);
  std::filesystem::permissions(file(), perms::owner_read | perms::group_read | perms::others_read);
  WithoutPermissionOverride asOwner;
  editSettings(config);
  saveSettings(machine, config);
  EXPECT_EQ(fileBytes(), defaultFile);
  // The pending values are taken over even though no record could be written.
  EXPECT_EQ(config.settings.fieldCount, 20);
  EXPECT_EQ(config.settings.maxGrain, 10);
  EXPECT_EQ(descriptorsOnFile(), 0);
  // Each of the seven writes failed on its own.
  EXPECT_EQ(firstFailureCode([&] { saveSettings(machine, config); }), 70);
}

TEST_F(SaveSettingsTest, DefaultsThatCannotBeCreatedAreReportedWithTheReason) {
  std::filesystem::permissions(dir.path(), perms::owner_read | perms::owner_exec);
  WithoutPermissionOverride asOwner;
  // The trap handling that firstFailure sets up turns the failed creation into a report, whose
  // text is then searched.
  const std::string report = firstFailure([&] { writeDefaultSettings(machine, config); });
  EXPECT_NE(report.find("(error 70)"), std::string::npos) << report;
  EXPECT_NE(report.find("pluvaro.cfg in " + dir.path().string() +
                        ": cannot create the file: Permission denied (the directory is not "
                        "writable)"),
            std::string::npos)
      << report;
}

// A save tells the host which records it writes over that another program has changed since
// this one read the file: not those it rewrites unchanged, not those the other program set to
// the value this one saves, and nothing when the file lost them or cannot be written.
TEST_F(SaveSettingsTest, ASaveTellsWhatItReplacesOfAnotherProgramsChanges) {
  struct Case {
    const char* what;
    std::string changedTo;  // the file as the other program leaves it
    bool readOnly;
    // One inner list for each notice to the host: {{1, 6}} is a single notice naming two records,
    // {} is none.
    std::vector<std::vector<int>> told;
  };
  const std::string read = recordFile({" 9 ", " 5 ", " 1 ", " 0 ", "N  ", " 1 ", "N  "});
  const Case cases[] = {
      {"no other program", read, false, {}},
      {"another mode and colour",
       recordFile({" 13", " 5 ", " 1 ", " 0 ", "N  ", " 7 ", "N  "}),
       false,
       {{1, 6}}},
      {"the fields this one saves too",
       recordFile({" 9 ", " 20", " 1 ", " 0 ", "N  ", " 1 ", "N  "}),
       false,
       {}},
      {"another intro",
       recordFile({" 9 ", " 5 ", " 1 ", " 0 ", "N  ", " 1 ", "J  "}),
       false,
       {{7}}},
      {"the file emptied", "", false, {}},
      {"a read-only file", recordFile({" 13", " 5 ", " 1 ", " 0 ", "N  ", " 1 ", "N  "}), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file());
    writeFile(read);
    Configuration config;
    {
      // This loading fixes what the program believes the file holds; the change made after it is
      // what the save must notice.
      ConfigFile opened;
      ASSERT_EQ(openConfigFile(opened).error, ErrorCode::None);
      for (int record = 1; record <= 7; ++record) loadRecord(machine, opened, config, record);
    }
    // Only record 2 differs from what was read: 5 becomes 20. In the second case it is not
    // reported, as the other program left it at 5, while records 1 and 6 are put back to 9 and 1.
    config.pending = {20, 1};
    writeFile(c.changedTo);
    if (c.readOnly) {
      std::filesystem::permissions(file(), perms::owner_read);
    }
    WithoutPermissionOverride asOwner;
    host.overwrittenRecords.clear();
    saveSettings(machine, config);
    EXPECT_EQ(host.overwrittenRecords, c.told);
    // A second save finds the file as the first left it.
    host.overwrittenRecords.clear();
    saveSettings(machine, config);
    EXPECT_EQ(host.overwrittenRecords, std::vector<std::vector<int>>{});
  }
}

// A host whose clock jumps ten seconds at the n-th step-boundary check, so that an armed timer
// event falls due exactly there.
class JumpingHost final : public Host {
 public:
  explicit JumpingHost(int jumpAtCheck) : jumpAtCheck_(jumpAtCheck) {}
  void attach(HostLink link) override {
    attention_ = &link.attention;
    attention_->store(true);
  }
  bool canShowMode(int) const override { return true; }
  void beforeTimedOperation() override {}
  void service() override {
    // Ten seconds is well past the one-second event armed below, and >= keeps the clock there for
    // later checks.
    if (++checks_ >= jumpAtCheck_) micros_ = 10'000'000;
    // Raised again each time, or later checks would go by without being counted.
    attention_->store(true);
  }
  std::uint64_t timeOfDayMicros() override { return micros_; }
  std::uint64_t monotonicMicros() override { return micros_; }
  void idle() override {}

 private:
  int jumpAtCheck_;
  int checks_ = 0;
  std::uint64_t micros_ = 0;
  std::atomic<bool>* attention_ = nullptr;
};

TEST_F(SaveSettingsTest, ASaveAbandonedBetweenTwoStepsKeepsWhatItWroteAndClosesTheFile) {
  const std::array<std::string, 7> saved{" 9 ", " 20", " 10", " .5", "j  ", " 14", "n  "};
  // Check 1 follows the key poll, check 2 the opening, check 2 + n the writing of record n.
  for (int check = 1; check <= 9; ++check) {
    writeFile(defaultFile);
    JumpingHost jumping(check);
    Machine pc(jumping);
    pc.trap.inForce = ErrorTrap::IgnoreErrors;
    // Time stands still until the chosen check, so the event cannot fall due earlier.
    ASSERT_EQ(pc.armTimerEvent(1, TimerAction::SaveAndRestart), ErrorCode::None);
    editSettings(config);
    EXPECT_THROW(saveSettings(pc, config), TimerDelivery) << "check " << check;
    // The exception leaves saveSettings while the file may be open, so unwinding has to close it.
    EXPECT_EQ(descriptorsOnFile(), 0) << "check " << check;
    std::string expected = defaultFile;
    // Checks 1 and 2 come before any writing, so the loop does not run; at check 5 records 1 to 3,
    // at offsets 0, 4 and 8, hold the new texts.
    for (int record = 1; record <= check - 2; ++record) {
      expected.replace(4 * static_cast<std::size_t>(record - 1), 3,
                       saved[static_cast<std::size_t>(record - 1)]);
    }
    EXPECT_EQ(fileBytes(), expected) << "check " << check;
  }
}

}  // namespace
}  // namespace pluvaro::testing
