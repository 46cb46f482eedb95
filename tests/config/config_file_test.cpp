#include "config/config_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "config_fixture.hpp"

namespace pluvaro::testing {
namespace {

using std::filesystem::perms;

std::string bytes(const RecordText& text) {
  return std::string(text.data(), text.size());
}

class ConfigFileTest : public ConfigTest {};

TEST_F(ConfigFileTest, ProbeFailsOnlyWhenTheFileIsMissing) {
  EXPECT_EQ(probeConfigFile(machine), ErrorCode::FileNotFound);
  EXPECT_EQ(machine.trap.failureDetail,
            "pluvaro.cfg in " + dir.path().string() +
                ": cannot open the file for reading: No such file or directory");
  writeFile("");
  EXPECT_EQ(probeConfigFile(machine), ErrorCode::None);
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(ConfigFileTest, OpeningCreatesAnEmptyFileAndNeverTruncates) {
  {
    ConfigFile created;
    ASSERT_EQ(openConfigFile(machine, created), ErrorCode::None);
    EXPECT_TRUE(created.isOpen());
  }
  EXPECT_EQ(fileBytes(), "");
  const std::string long_file(1000, 'x');
  writeFile(long_file);
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  closeConfigFile(file);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(fileBytes(), long_file);
}

TEST_F(ConfigFileTest, BytesBeyondTheEndReadAsCodeZero) {
  writeFile(std::string("ABCDE", 5));
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  RecordText text{'?', '?', '?'};
  ASSERT_EQ(readRecordText(machine, file, 1, text), ErrorCode::None);
  EXPECT_EQ(bytes(text), "ABC");
  ASSERT_EQ(readRecordText(machine, file, 2, text), ErrorCode::None);
  EXPECT_EQ(bytes(text), std::string("E\0\0", 3));
  ASSERT_EQ(readRecordText(machine, file, 7, text), ErrorCode::None);
  EXPECT_EQ(bytes(text), std::string(3, '\0'));
  closeConfigFile(file);
  EXPECT_EQ(fileBytes(), "ABCDE");
}

TEST_F(ConfigFileTest, AWriteChangesExactlyTheThreeBytesOfItsRecord) {
  writeFile("0123456789");
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  ASSERT_EQ(writeRecordText(machine, file, 2, {'a', 'b', 'c'}), ErrorCode::None);
  EXPECT_EQ(fileBytes(), "0123abc789");
  // Beyond the end the skipped bytes read as zeros and nothing follows the record.
  ASSERT_EQ(writeRecordText(machine, file, 4, {'x', 'y', 'z'}), ErrorCode::None);
  EXPECT_EQ(fileBytes(), std::string("0123abc789\0\0xyz", 15));
}

TEST_F(ConfigFileTest, AFileThatIsNotOpenCannotBeReadOrWritten) {
  ConfigFile file;
  RecordText text{'k', 'e', 'e'};
  EXPECT_EQ(readRecordText(machine, file, 1, text), ErrorCode::BadFileNumber);
  EXPECT_EQ(bytes(text), "kee");
  EXPECT_EQ(writeRecordText(machine, file, 1, text), ErrorCode::BadFileNumber);
  EXPECT_NE(machine.trap.failureDetail.find("the file is not open"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(this->file()));
}

TEST_F(ConfigFileTest, RecordNumbersOutsideOneToSevenAreRefused) {
  writeFile(std::string(40, 'x'));
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  RecordText text{};
  for (int record : {0, 8, -1}) {
    EXPECT_EQ(readRecordText(machine, file, record, text), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(writeRecordText(machine, file, record, text), ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(fileBytes(), std::string(40, 'x'));
}

TEST_F(ConfigFileTest, OnlyARegularFileIsUsed) {
  std::filesystem::create_directory(file());
  ConfigFile file;
  EXPECT_EQ(probeConfigFile(machine), ErrorCode::PathFileAccessError);
  EXPECT_EQ(openConfigFile(machine, file), ErrorCode::PathFileAccessError);
  EXPECT_FALSE(file.isOpen());
  std::filesystem::remove(this->file());

  // A named pipe would block the opening until someone writes to it.
  ASSERT_EQ(mkfifo(configFileName, 0666), 0);
  EXPECT_EQ(probeConfigFile(machine), ErrorCode::PathFileAccessError);
  EXPECT_EQ(machine.trap.failureDetail, "pluvaro.cfg in " + dir.path().string() +
                                            ": cannot use it as the configuration file: it is "
                                            "a named pipe");
  EXPECT_EQ(openConfigFile(machine, file), ErrorCode::PathFileAccessError);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(descriptorsOnFile(), 0);
}

TEST_F(ConfigFileTest, ASymbolicLinkIsFollowed) {
  std::filesystem::create_directory(dir / "elders");
  writeFileBytes(dir / "elders" / "echt.cfg", "abcdefgh");
  std::filesystem::create_symlink("elders/echt.cfg", file());
  ASSERT_EQ(probeConfigFile(machine), ErrorCode::None);
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  ASSERT_EQ(writeRecordText(machine, file, 2, {'x', 'y', 'z'}), ErrorCode::None);
  closeConfigFile(file);
  EXPECT_TRUE(std::filesystem::is_symlink(this->file()));
  EXPECT_EQ(readFileBytes(dir / "elders" / "echt.cfg"), "abcdxyzh");
}

TEST_F(ConfigFileTest, AReadOnlyFileCanBeReadButNotWritten) {
  writeFile(" 9 ");
  std::filesystem::permissions(file(), perms::owner_read | perms::group_read | perms::others_read);
  WithoutPermissionOverride asOwner;
  ConfigFile file;
  ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
  EXPECT_TRUE(file.readOnly());
  RecordText text{};
  ASSERT_EQ(readRecordText(machine, file, 1, text), ErrorCode::None);
  EXPECT_EQ(bytes(text), " 9 ");
  EXPECT_EQ(writeRecordText(machine, file, 1, {' ', '7', ' '}), ErrorCode::PermissionDenied);
  EXPECT_EQ(machine.trap.failureDetail, "pluvaro.cfg in " + dir.path().string() +
                                            ": cannot write record 1: the file is read-only");
  EXPECT_EQ(fileBytes(), " 9 ");
}

TEST_F(ConfigFileTest, AWriteProtectedDirectoryCannotTakeANewFile) {
  std::filesystem::permissions(dir.path(), perms::owner_read | perms::owner_exec);
  WithoutPermissionOverride asOwner;
  ConfigFile file;
  EXPECT_EQ(openConfigFile(machine, file), ErrorCode::PermissionDenied);
  EXPECT_EQ(machine.trap.failureDetail,
            "pluvaro.cfg in " + dir.path().string() +
                ": cannot create the file: Permission denied (the directory is not writable)");
  EXPECT_FALSE(file.isOpen());
}

TEST_F(ConfigFileTest, TheHandleClosesTheFileWhenItGoesOutOfScope) {
  writeFile("");
  {
    ConfigFile file;
    ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
    EXPECT_EQ(descriptorsOnFile(), 1);
    // Opening an open handle again does not leak the first descriptor.
    ASSERT_EQ(openConfigFile(machine, file), ErrorCode::None);
    EXPECT_EQ(descriptorsOnFile(), 1);
  }
  EXPECT_EQ(descriptorsOnFile(), 0);
}

}  // namespace
}  // namespace pluvaro::testing
