// The files pluvaro-sim writes at the user's names, the film and the screenshots: checked before
// the run, written whole beside the name and renamed over it, never half written (a failure or a
// stop signal leaves an older file of the name as it was, and no temporary file behind).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/sim_run.hpp"

namespace pluvaro {
namespace {

namespace fs = std::filesystem;
using testing::ChildOptions;
using testing::ChildProcess;
using testing::readFileBytes;
using testing::runSim;
using testing::TempDir;
using testing::writeFileBytes;

const std::string olderFilm = "an older film of that name";

// The names in `folder`, hidden ones (a temporary file) included.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The names of the files pluvaro-sim must not replace, each made in `folder`: a named pipe (no
// reader: opening it for writing would wait for ever), a directory, and a symbolic link to a
// device whose every write fails.
struct Unreplaceable {
  std::string name;
  std::string says;
};
std::vector<Unreplaceable> makeUnreplaceable(const fs::path& folder) {
  EXPECT_EQ(mkfifo((folder / "f.mp4").c_str(), 0666), 0);
  EXPECT_EQ(mkfifo((folder / "f.png").c_str(), 0666), 0);
  fs::create_directory(folder / "d.gif");
  fs::create_directory(folder / "d.png");
  fs::create_symlink("/dev/full", folder / "full.webm");
  fs::create_symlink("/dev/full", folder / "full.png");
  return {{"f.mp4", "it is a named pipe"}, {"f.png", "it is a named pipe"},
          {"d.gif", "it is a directory"},  {"d.png", "it is a directory"},
          {"full.webm", "it is a device"}, {"full.png", "it is a device"}};
}

TEST(OutputFilesTest, ANameNoFileMayReplaceIsRefusedBeforeTheRunAndLeftAsItWas) {
  TempDir out;
  const std::vector<Unreplaceable> names = makeUnreplaceable(out.path());
  for (const Unreplaceable& target : names) {
    const std::string file = (out / target.name).string();
    std::vector<std::pair<std::string, std::string>> uses{{"--movie", file}};
    if (fs::path(file).extension() == ".png")
      uses = {{"--shot", "1=" + file}, {"--shot", "end=" + file}};
    for (const auto& [option, value] : uses) {
      TempDir run;
      const auto result = runSim(run.path(), {option, value, "--until", "2"});
      EXPECT_EQ(result.exitStatus, 2) << value << ": " << result.err;
      std::string expected = "pluvaro-sim: " + option;
      expected += " " + value + ": " + target.says + "\n";
      EXPECT_EQ(result.err, expected);
      EXPECT_TRUE(fs::is_empty(run.path())) << value << ": the run was made";
    }
  }
  EXPECT_TRUE(fs::is_fifo(out / "f.mp4"));
  EXPECT_TRUE(fs::is_fifo(out / "f.png"));
  EXPECT_TRUE(fs::is_empty(out / "d.gif"));
  EXPECT_EQ(fs::read_symlink(out / "full.webm"), "/dev/full");
  EXPECT_EQ(fs::read_symlink(out / "full.png"), "/dev/full");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(namesIn(out.path()).size(), names.size()) << "no temporary file is left behind";
}

// A symbolic link at the name is replaced by the file, as by a Unix tool's output; the file it
// pointed to stays as it was.
TEST(OutputFilesTest, ASymbolicLinkAtTheNameIsReplacedByTheFile) {
  TempDir run, out;
  writeFileBytes(out / "kept.gif", olderFilm);
  fs::create_symlink(out / "kept.gif", out / "film.gif");
  fs::create_symlink(out / "kept.gif", out / "end.png");
  const auto result = runSim(run.path(), {"--movie", (out / "film.gif").string(), "--shot",
                                          "end=" + (out / "end.png").string(), "--until", "1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "film.gif")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "end.png")));
  EXPECT_EQ(readFileBytes(out / "film.gif").substr(0, 6), "GIF89a");
  EXPECT_TRUE(readFileBytes(out / "kept.gif") == olderFilm);
  EXPECT_EQ(namesIn(out.path()), (std::vector<std::string>{"end.png", "film.gif", "kept.gif"}));
}

// A folder that takes no file, as a user to whom it is read-only finds it. (Root may write in
// any folder of a writable file system, and the tests run as root: the run is dropped to the
// user nobody, for whom the folder's permissions hold. A folder of a read-only file system is
// found the same way, by the creation of the temporary file, but this machine has none to test.)
TEST(OutputFilesTest, AReadOnlyFolderIsRefusedBeforeTheRun) {
  TempDir run, out;
  writeFileBytes(out / "film.gif", olderFilm);
  fs::permissions(run.path(), fs::perms::all);
  fs::permissions(out.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  for (const auto& [option, value] : {std::pair{"--movie", (out / "film.gif").string()},
                                      std::pair{"--shot", "end=" + (out / "end.png").string()}}) {
    const auto result = testing::runSimUnprivileged(run.path(), {option, value, "--until", "2"});
    if (result.err.find("setpriv:") != std::string::npos) GTEST_SKIP() << result.err;
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_EQ(result.err, "pluvaro-sim: " + std::string(option) + " " + value +
                              ": cannot create a file in " + out.path().string() +
                              ": Permission denied\n");
    EXPECT_TRUE(fs::is_empty(run.path())) << option << ": the run was made";
  }
  EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"film.gif"});
  EXPECT_TRUE(readFileBytes(out / "film.gif") == olderFilm);
}

// A film whose writing fails (here it outgrows the largest file allowed, as on a full disk):
// the older film of that name stays, and the temporary file goes.
TEST(OutputFilesTest, AFilmThatCannotBeWrittenLeavesTheOlderFilmAsItWas) {
  TempDir run, out;
  writeFileBytes(out / "film.webm", olderFilm);
  // The title screen of a first start for 2 s: its frames' file stays below 16 KiB, the
  // lossless film of them is over 30 KiB.
  const auto result = testing::runWithFileSizeLimit(
      PLUVARO_SIM_PATH,
      {"--dir", run.path().string(), "--movie", (out / "film.webm").string(), "--until", "2"}, 24);
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  EXPECT_NE(result.err.find("pluvaro-sim: cannot write the film " + (out / "film.webm").string()),
            std::string::npos)
      << result.err;
  EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"film.webm"});
  EXPECT_TRUE(readFileBytes(out / "film.webm") == olderFilm);
}

// pluvaro-sim run in the background, with its standard error in a file, TMPDIR set to `store`.
struct BackgroundSim {
  BackgroundSim(const fs::path& run, const fs::path& store, const std::vector<std::string>& args)
      : child(command(run, args), options(store)) {}

  static std::vector<std::string> command(const fs::path& run,
                                          const std::vector<std::string>& args) {
    std::vector<std::string> all{PLUVARO_SIM_PATH, "--dir", run.string()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  ChildOptions options(const fs::path& store) {
    ChildOptions made;
    made.setEnvironment = {"TMPDIR=" + store.string()};
    made.standardError = errors.path() / "err";
    return made;
  }
  std::string err() const { return readFileBytes(errors.path() / "err"); }

  // Whether it has blocked SIGINT and SIGTERM, to take them up itself.
  bool takesUpStopSignals() const {
    std::ifstream status("/proc/" + std::to_string(child.pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      const unsigned long long both = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
      return (blocked & both) == both;
    }
    return false;
  }
  // Whether one of its open files lies in `folder` (an unnamed file shows as "folder/#N").
  bool holdsAFileIn(const fs::path& folder) const {
    const fs::path descriptors = "/proc/" + std::to_string(child.pid()) + "/fd";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, error)) {
      const fs::path file = fs::read_symlink(entry.path(), error);
      if (!error && file.parent_path() == folder) return true;
    }
    return false;
  }

  TempDir errors;
  ChildProcess child;
};

// SIGINT or SIGTERM while the run goes on: the run stops at once with the shell's status for
// the signal; no film, no end screenshot, no temporary file is written, and an older film of
// that name stays. The frames are kept meanwhile in TMPDIR.
TEST(OutputFilesTest, AStopSignalDuringTheRunEndsItWithoutAFilm) {
  for (const int signal : {SIGINT, SIGTERM}) {
    TempDir run, out, store;
    writeFileBytes(run / "pluvaro.cfg", testing::quietConfigFile());
    writeFileBytes(out / "film.gif", olderFilm);
    // Ten virtual hours, a frame a second: a run of many seconds.
    BackgroundSim sim(run.path(), store.path(),
                      {"--movie", (out / "film.gif").string(), "--movie-fps", "1", "--movie-speed",
                       "1", "--shot", "end=" + (out / "end.png").string(), "--until", "36000"});
    ASSERT_TRUE(testing::eventually([&] { return sim.takesUpStopSignals(); })) << sim.err();
    EXPECT_TRUE(testing::eventually([&] { return sim.holdsAFileIn(store.path()); }))
        << "the frames are kept in TMPDIR";
    sim.child.sendSignal(signal);
    EXPECT_EQ(sim.child.waitFor(std::chrono::seconds(20)), 128 + signal) << sim.err();
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    EXPECT_EQ(sim.err().rfind("pluvaro-sim: stopped by " + name + " at ", 0), 0u) << sim.err();
    EXPECT_NE(sim.err().find(" s; nothing more is written\n"), std::string::npos) << sim.err();
    EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"film.gif"}) << name;
    EXPECT_TRUE(readFileBytes(out / "film.gif") == olderFilm) << name;
    EXPECT_TRUE(fs::is_empty(store.path())) << name;
  }
}

// SIGTERM while the film is written, after the run (at its --until time of 40 s): the writing
// stops, its temporary file goes, and the older film stays.
TEST(OutputFilesTest, AStopSignalWhileTheFilmIsWrittenLeavesTheOlderFilm) {
  TempDir run, out, store;
  writeFileBytes(run / "pluvaro.cfg", testing::quietConfigFile());
  writeFileBytes(out / "film.webm", olderFilm);
  // A thousand lossless frames: seconds of writing.
  BackgroundSim sim(
      run.path(), store.path(),
      {"--movie", (out / "film.webm").string(), "--movie-speed", "1", "--until", "40"});
  const auto writing = [&] {
    for (const std::string& name : namesIn(out.path())) {
      if (name.rfind(".film.webm.", 0) == 0 && fs::file_size(out / name) > 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(testing::eventually(writing, std::chrono::seconds(60))) << sim.err();
  sim.child.sendSignal(SIGTERM);
  EXPECT_EQ(sim.child.waitFor(std::chrono::seconds(20)), 128 + SIGTERM) << sim.err();
  EXPECT_EQ(sim.err(), "pluvaro-sim: stopped by SIGTERM at 40 s; nothing more is written\n");
  EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"film.webm"});
  EXPECT_TRUE(readFileBytes(out / "film.webm") == olderFilm);
}

// The frames are kept in TMPDIR: one that takes no file is refused before the run.
TEST(OutputFilesTest, AFramesFolderThatTakesNoFileIsRefusedBeforeTheRun) {
  TempDir run, out;
  const fs::path missing = out / "no such folder";
  BackgroundSim sim(run.path(), missing, {"--movie", (out / "film.gif").string(), "--until", "2"});
  EXPECT_EQ(sim.child.waitFor(std::chrono::seconds(20)), 2) << sim.err();
  EXPECT_EQ(sim.err(), "pluvaro-sim: --movie " + (out / "film.gif").string() +
                           ": cannot keep the film's frames: cannot make a temporary file in " +
                           missing.string() + ": No such file or directory\n");
  EXPECT_TRUE(fs::is_empty(run.path()));
  EXPECT_TRUE(fs::is_empty(out.path()));
}

}  // namespace
}  // namespace pluvaro
