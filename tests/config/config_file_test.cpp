/*
 * Checks probing, opening, reading, writing and finishing the configuration file against real
 * files in a temporary directory. The tests put known bytes or an unsuitable entry in place, call
 * the functions on a ConfigFile handle, and compare the returned error code, the detail text and
 * the bytes left on disk. Record n, from 1 to 7, starts at offset 4 * (n - 1) and covers three
 * bytes, so record 7 ends at byte 27; the expected strings follow from that. Descriptor counts
 * show whether a handle or a probe has let go of the file.
 */
#include "config/config_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "config_fixture.hpp"

namespace pluvaro::testing {
namespace {

using std::filesystem::perms;

// Takes the length from the array, since the text has no terminator and its zero bytes must take
// part in the comparison.
std::string bytes(const RecordText& text) {
  return std::string(text.data(), text.size());
}

class ConfigFileTest : public ConfigTest {};

TEST_F(ConfigFileTest, ProbeFailsOnlyWhenTheFileIsMissing) {
  const Checked<> missing = probeConfigFile();
  EXPECT_EQ(missing.error, ErrorCode::FileNotFound);
  EXPECT_EQ(missing.detail, "pluvaro.cfg in " + dir.path().string() +
                                ": cannot open the file for reading: No such file or directory");
  writeFile("");
  EXPECT_EQ(probeConfigFile().error, ErrorCode::None);
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(ConfigFileTest, OpeningCreatesAnEmptyFileAndNeverTruncates) {
  {
    ConfigFile created;
    ASSERT_EQ(openConfigFile(created).error, ErrorCode::None);
    EXPECT_TRUE(created.isOpen());
  }
  EXPECT_EQ(fileBytes(), "");
  // Longer than the 27 bytes that seven records take, so a cut at either the opening or the
  // closing would show.
  const std::string long_file(1000, 'x');
  writeFile(long_file);
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  closeConfigFile(file);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(fileBytes(), long_file);
}

TEST_F(ConfigFileTest, BytesBeyondTheEndReadAsCodeZero) {
  writeFile(std::string("ABCDE", 5));
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  // The question marks would remain visible if a read filled only the bytes that the file has.
  RecordText text{'?', '?', '?'};
  ASSERT_EQ(readRecordText(file, 1, text).error, ErrorCode::None);
  EXPECT_EQ(bytes(text), "ABC");
  // Record 2 starts at offset 4, where E is the last byte; the other two come back as zeros
  // without an error.
  ASSERT_EQ(readRecordText(file, 2, text).error, ErrorCode::None);
  EXPECT_EQ(bytes(text), std::string("E\0\0", 3));
  ASSERT_EQ(readRecordText(file, 7, text).error, ErrorCode::None);
  EXPECT_EQ(bytes(text), std::string(3, '\0'));
  closeConfigFile(file);
  EXPECT_EQ(fileBytes(), "ABCDE");
}

TEST_F(ConfigFileTest, AWriteChangesExactlyTheThreeBytesOfItsRecord) {
  writeFile("0123456789");
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  ASSERT_EQ(writeRecordText(file, 2, {'a', 'b', 'c'}).error, ErrorCode::None);
  // The handle is still open, so the write has to reach the file without waiting for a close.
  EXPECT_EQ(fileBytes(), "0123abc789");
  // Beyond the end the skipped bytes read as zeros and nothing follows the record.
  ASSERT_EQ(writeRecordText(file, 4, {'x', 'y', 'z'}).error, ErrorCode::None);
  // Record 4 starts at offset 12 while the file ended at 10, which leaves two zeros between and a
  // length of 15.
  EXPECT_EQ(fileBytes(), std::string("0123abc789\0\0xyz", 15));
}

TEST_F(ConfigFileTest, AFileThatIsNotOpenCannotBeReadOrWritten) {
  ConfigFile file;
  RecordText text{'k', 'e', 'e'};
  EXPECT_EQ(readRecordText(file, 1, text).error, ErrorCode::BadFileNumber);
  // A refused read leaves the caller's text as it was.
  EXPECT_EQ(bytes(text), "kee");
  const Checked<> written = writeRecordText(file, 1, text);
  EXPECT_EQ(written.error, ErrorCode::BadFileNumber);
  EXPECT_NE(written.detail.find("the file is not open"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(this->file()));
}

TEST_F(ConfigFileTest, RecordNumbersOutsideOneToSevenAreRefused) {
  // Record 8 would cover offsets 28 to 30, which exist in a file of 40 bytes, so a write let
  // through would change an x.
  writeFile(std::string(40, 'x'));
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  RecordText text{};
  for (int record : {0, 8, -1}) {
    EXPECT_EQ(readRecordText(file, record, text).error, ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(writeRecordText(file, record, text).error, ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(fileBytes(), std::string(40, 'x'));
}

TEST_F(ConfigFileTest, OnlyARegularFileIsUsed) {
  std::filesystem::create_directory(file());
  ConfigFile file;
  EXPECT_EQ(probeConfigFile().error, ErrorCode::PathFileAccessError);
  EXPECT_EQ(openConfigFile(file).error, ErrorCode::PathFileAccessError);
  EXPECT_FALSE(file.isOpen());
  std::filesystem::remove(this->file());

  // A named pipe would block the opening until someone writes to it.
  ASSERT_EQ(mkfifo(configFileName, 0666), 0);
  const Checked<> pipe = probeConfigFile();
  EXPECT_EQ(pipe.error, ErrorCode::PathFileAccessError);
  EXPECT_EQ(pipe.detail, "pluvaro.cfg in " + dir.path().string() +
                             ": cannot use it as the configuration file: it is a named pipe");
  EXPECT_EQ(openConfigFile(file).error, ErrorCode::PathFileAccessError);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(ConfigFileTest, ASymbolicLinkIsFollowed) {
  std::filesystem::create_directory(dir / "elders");
  writeFileBytes(dir / "elders" / "echt.cfg", "abcdefgh");
  std::filesystem::create_symlink("elders/echt.cfg", file());
  ASSERT_EQ(probeConfigFile().error, ErrorCode::None);
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  ASSERT_EQ(writeRecordText(file, 2, {'x', 'y', 'z'}).error, ErrorCode::None);
  closeConfigFile(file);
  EXPECT_TRUE(std::filesystem::is_symlink(this->file()));
  // Offsets 4 to 6 held efg; the h after them and the link itself survive, so the write went
  // through to the target.
  EXPECT_EQ(readFileBytes(dir / "elders" / "echt.cfg"), "abcdxyzh");
}

TEST_F(ConfigFileTest, AReadOnlyFileCanBeReadButNotWritten) {
  writeFile(" 9 ");
  std::filesystem::permissions(file(), perms::owner_read | perms::group_read | perms::others_read);
  // Needed because root may write to a read-only file, and the write below would then succeed.
  WithoutPermissionOverride asOwner;
  ConfigFile file;
  // Opening succeeds without write access; the refusal comes only with the write.
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  RecordText text{};
  ASSERT_EQ(readRecordText(file, 1, text).error, ErrorCode::None);
  EXPECT_EQ(bytes(text), " 9 ");
  const Checked<> written = writeRecordText(file, 1, {' ', '7', ' '});
  EXPECT_EQ(written.error, ErrorCode::PermissionDenied);
  EXPECT_EQ(written.detail, "pluvaro.cfg in " + dir.path().string() +
                                ": cannot write record 1: the file is read-only");
  EXPECT_EQ(fileBytes(), " 9 ");
}

TEST_F(ConfigFileTest, AWriteProtectedDirectoryCannotTakeANewFile) {
  // Read and execute let the folder be listed and entered, but no entry can be added.
  std::filesystem::permissions(dir.path(), perms::owner_read | perms::owner_exec);
  WithoutPermissionOverride asOwner;
  ConfigFile file;
  const Checked<> opened = openConfigFile(file);
  EXPECT_EQ(opened.error, ErrorCode::PermissionDenied);
  EXPECT_EQ(opened.detail,
            "pluvaro.cfg in " + dir.path().string() +
                ": cannot create the file: Permission denied (the directory is not writable)");
  EXPECT_FALSE(file.isOpen());
}

// The default records go to a new file that takes the name only once it is whole; a file that
// another program made meanwhile is kept as it is, and nothing else is left in the folder.
TEST_F(ConfigFileTest, ANewFileTakesTheNameWholeButNeverOverAnotherOne) {
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another program made the file meanwhile" : "the name stays free");
    std::filesystem::remove(file());
    ConfigFile made;
    ASSERT_EQ(openConfigFileForDefaults(made).error, ErrorCode::None);
    ASSERT_EQ(writeRecordText(made, 1, {' ', '1', '2'}).error, ErrorCode::None);
    // The written record is not yet under the final name: that waits for finishConfigFile.
    EXPECT_FALSE(std::filesystem::exists(file()));
    if (another) writeFile("theirs");
    ASSERT_EQ(finishConfigFile(made).error, ErrorCode::None);
    EXPECT_EQ(fileBytes(), another ? "theirs" : " 12");
    // One entry in both passes: the file under the final name, with no working file beside it even
    // when the other program's file was kept.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
  // Abandoned before it is whole (a failed write, the error report unwinding): removed.
  std::filesystem::remove(file());
  {
    ConfigFile made;
    ASSERT_EQ(openConfigFileForDefaults(made).error, ErrorCode::None);
  }
  // finishConfigFile was not called, so the end of the handle's scope has to remove the unfinished
  // file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ConfigFileTest, TheHandleClosesTheFileWhenItGoesOutOfScope) {
  writeFile("");
  {
    ConfigFile file;
    ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
    EXPECT_EQ(descriptorsOnFile(), 1);
    // Opening an open handle again does not leak the first descriptor.
    ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
    EXPECT_EQ(descriptorsOnFile(), 1);
  }
  EXPECT_EQ(descriptorsOnFile(), 0);
}

}  // namespace
}  // namespace pluvaro::testing
