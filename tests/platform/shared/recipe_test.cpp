// The recipe of a picture: its shell script, and a whole session on a paced host (an injected
// wall clock; keys, speed changes, a clock jump and a crossing of midnight) whose recipe, run
// where it was kept, makes pluvaro-sim draw the same screen beside the kept one and save the same
// pluvaro.cfg, and whose replay link makes another paced host draw it too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "control/program.hpp"
#include "platform/shared/os/settings_capture.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "platform/shared/png/screen_picture.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"
#include "platform/shared/recipe/recipe_powershell.hpp"
#include "platform/shared/recipe/recipe_script.hpp"
#include "platform/shared/recipe/replay_link.hpp"
#include "services/unwind.hpp"
#include "support/config_bytes.hpp"
#include "support/fake_wall_clock.hpp"
#include "support/powershell_string.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"

namespace pluvaro {
namespace {

using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

constexpr std::uint64_t ms = 1'000'000;  // nanoseconds

SessionRecipe sampleRecipe() {
  SessionRecipe recipe;
  recipe.record.start(23ULL * 3600 * 1'000'000 + 5ULL * 60 * 1'000'000 + 120'000, 1'000'000);
  recipe.record.setStartupSettings({std::string(" 7 \0", 4), false, {}});
  for (const KeyText key : {keys::F1, KeyText::character('1'), KeyText::character('3')}) {
    recipe.record.addKey(key);
    recipe.record.stampKeys(key == keys::F1 ? 2 * ms : 3 * ms);
  }
  recipe.record.addKey(KeyText::character(' '));
  recipe.record.addKey(KeyText::character('\''));
  recipe.record.addKey(KeyText::character(130));
  recipe.record.stampKeys(4 * ms);
  recipe.record.addCostChange({5 * ms, 62'500});
  recipe.record.addJump({6 * ms, 300 * ms});
  recipe.shotAtNanos = 400 * ms + 15'625;
  recipe.untilNanos = recipe.shotAtNanos + 62'500;
  return recipe;
}

// What the host says of a kept recipe: the names, the folder, and whether it is approximate.
TEST(KeptRecipeMessage, NamesTheFilesTheFolderAndAnApproximateReplay) {
  const std::filesystem::path picture = "/home/me/Pictures/pluvaro-20261225-190000.png";
  const std::filesystem::path script = "/home/me/Pictures/pluvaro-20261225-190000.sh";
  EXPECT_EQ(keptRecipeMessage(KeptRecipe{picture, script}),
            "saved pluvaro-20261225-190000.png and .sh in /home/me/Pictures");
  EXPECT_EQ(keptRecipeMessage(KeptRecipe{picture, script, true}),
            "saved pluvaro-20261225-190000.png and .sh, approximate from the fastest step on, in "
            "/home/me/Pictures");
  EXPECT_EQ(keptRecipeMessage(KeptRecipe{picture, Failure{"no recipe: too long"}}),
            "saved pluvaro-20261225-190000.png in /home/me/Pictures, no recipe: too long");
  EXPECT_EQ(keptRecipeMessage(Failure{"the disk is full"}), "could not save: the disk is full");
}

TEST(RecipeScript, SettingsBytesAreWrittenByPrintfExactly) {
  EXPECT_EQ(printfFormatOf(std::string(" 12\0 1 ", 7)), "' 12\\000 1 '");
  EXPECT_EQ(printfFormatOf("%'\\\xff\n"), "'\\045\\047\\134\\377\\012'");
  EXPECT_EQ(printfFormatOf(""), "''");
  EXPECT_EQ(shellWord("3.001=F1"), "3.001=F1");
  EXPECT_EQ(shellWord("3=#130"), "'3=#130'");
  EXPECT_EQ(shellWord("1=it's"), "'1=it'\\''s'");
  EXPECT_EQ(shellWord("/a b/pluvaro-sim"), "'/a b/pluvaro-sim'");
  EXPECT_EQ(shellWord(""), "''");
}

// Names of folders and files that a quoting which missed a quote character would let end a word
// early, or run a command: PowerShell ends a single-quoted string at the typographic single
// quotes U+2018 to U+201B as well as at '.
const std::vector<std::string> hostileNames = {
    "Bob\u2019s apps'x",
    "x\u2019;Start-Process calc;\u2019",
    "x';Start-Process calc;'",
    "\u2018a\u2019 \u201ab\u201b \u2019\u2019'",
    "\u201cq\u201d \u201eq\u201d \"q\" `\"",
    "$(touch pwned) `touch pwned` $env:PATH ${x} @args",
    "-a b\tc\nd; & | < > ( ) { } [ ] * ? ~ # = % ! \\",
};

// Each name is one word that gives back the name, in dash and bash and as PowerShell reads its
// single-quoted strings.
TEST(RecipeQuoting, HostileNamesAreOneWordInEitherShellAndInPowerShell) {
  for (const std::string& name : hostileNames) {
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
      const testing::RunResult run =
          testing::runProcess(shell, {"-c", "printf %s " + shellWord(name)});
      EXPECT_EQ(run.out, name) << shell;
      EXPECT_EQ(run.err, "") << shell;
    }
    const std::string word = powerShellWord(name);
    const std::optional<testing::PowerShellString> read = testing::readPowerShellString(word, 0);
    ASSERT_TRUE(read) << word;
    EXPECT_EQ(read->text, name) << word;
    EXPECT_EQ(read->end, word.size()) << word;
    // The PowerShell recipe of a pluvaro.exe in a folder of that name runs the pluvaro-sim.exe
    // beside it, and its line says nothing else.
    const std::string simulator = "C:\\" + name + "\\pluvaro-sim.exe";
    const std::string script = recipePowerShell(SessionRecipe{}, "p.png", simulator);
    const std::size_t at = script.find("$sim = ");
    ASSERT_NE(at, std::string::npos) << script;
    const std::optional<testing::PowerShellString> sim =
        testing::readPowerShellString(script, at + 7);
    ASSERT_TRUE(sim) << script;
    EXPECT_EQ(sim->text, simulator);
    EXPECT_EQ(script[sim->end], '\n') << script.substr(at, 200);
  }
}

// A pluvaro-sim in `folder` that runs `command` (shell text: "$@" are its arguments, $shot the
// file of its --shot) and then keeps a copy of the pluvaro.cfg of its --dir as `sim`.cfg beside
// itself, since the recipe removes the folder where pluvaro-sim ran.
std::filesystem::path catchingSimulator(const std::filesystem::path& folder,
                                        const std::string& command) {
  std::filesystem::path sim = folder / "pluvaro-sim";
  writeFileBytes(sim,
                 "#!/bin/sh\n"
                 "for word; do\n"
                 "  case $last in --dir) dir=$word ;; --shot) shot=${word#*=} ;; esac\n"
                 "  last=$word\n"
                 "done\n" +
                     command +
                     " || exit\n"
                     "[ ! -e \"$dir/pluvaro.cfg\" ] || cp -- \"$dir/pluvaro.cfg\" \"$0.cfg\"\n");
  std::filesystem::permissions(sim, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  return sim;
}

// pluvaro-sim's stand-in for recipes whose picture does not matter: it writes "drawn".
std::filesystem::path drawingSimulator(const std::filesystem::path& folder) {
  return catchingSimulator(folder, "printf drawn >\"$shot\"");
}

// The names in `folder`.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A recipe kept in a folder of a hostile name, with the pluvaro-sim it names in another, runs
// that pluvaro-sim in dash and in bash and puts its picture beside itself under a new name each
// time, the kept picture as it was; nothing runs that the names hold.
TEST(RecipeScript, RunsWhereItWasKeptInFoldersOfAnyName) {
  for (const std::string& name : hostileNames) {
    TempDir dir;
    const std::filesystem::path kept = dir / name, sims = dir / ("sim " + name);
    std::filesystem::create_directories(kept);
    std::filesystem::create_directories(sims);
    writeFileBytes(kept / "p.png", "kept");
    writeFileBytes(kept / "p.sh", recipeScript(sampleRecipe(), "p.png", drawingSimulator(sims)));
    std::vector<std::string> expected = {"p.png", "p.sh"};
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
      const testing::RunResult run =
          testing::runProcess("/bin/sh", {"-c", "cd \"$1\" && exec \"$2\" \"$3\"", "sh",
                                          dir.path().string(), shell, (kept / "p.sh").string()});
      EXPECT_EQ(run.exitStatus, 0) << shell << " " << run.err;
      EXPECT_EQ(run.err, "") << shell;
      expected.push_back(expected.size() == 2 ? "p-replay.png" : "p-replay-2.png");
      EXPECT_EQ(run.out, "drew " + (kept / expected.back()).string() + "\n");
      EXPECT_EQ(readFileBytes(kept / expected.back()), "drawn") << shell << " in " << name;
      EXPECT_EQ(readFileBytes(sims / "pluvaro-sim.cfg"), std::string(" 7 \0", 4));
    }
    EXPECT_EQ(namesIn(kept), std::set<std::string>(expected.begin(), expected.end())) << name;
    EXPECT_EQ(readFileBytes(kept / "p.png"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << name;
  }
}

// Without a pluvaro-sim the recipe says in one line how to get one; a pluvaro-sim that fails
// passes on its status. Either way the folder is left as it was.
TEST(RecipeScript, WithoutPluvaroSimOrWhenItFailsTheFolderStaysAsItWas) {
  TempDir dir, emptyPath;
  writeFileBytes(dir / "p.sh", recipeScript(sampleRecipe(), "p.png", (dir / "none").string()));
  const testing::RunResult missing = testing::runProcess(
      "/usr/bin/env", {"PATH=" + emptyPath.path().string(), "/bin/sh", (dir / "p.sh").string()});
  EXPECT_EQ(missing.exitStatus, 127);
  EXPECT_EQ(missing.err, (dir / "p.sh").string() +
                             ": no pluvaro-sim on the PATH: it comes with Pluvaro, whose Debian "
                             "package (or cmake --install) puts it there\n");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"p.sh"});

  TempDir sims;
  writeFileBytes(dir / "p.sh",
                 recipeScript(sampleRecipe(), "p.png", catchingSimulator(sims.path(), "exit 3")));
  const testing::RunResult failing = testing::runProcess("/bin/sh", {(dir / "p.sh").string()});
  EXPECT_EQ(failing.exitStatus, 3) << failing.err;
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"p.sh"});
}

// Whatever the start-up file held, the recipe's printf writes it back byte for byte, in dash as
// in bash: nothing in it is taken for an option, a conversion or a word of the shell.
TEST(RecipeScript, RecreatesHostileSettingsFilesExactly) {
  std::string large(65'536, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 256);
  const std::string files[] = {
      std::string("-12\0 1 ", 7),
      "--",
      "-",
      "'\"'",
      "$(touch pwned)",
      "`touch pwned`",
      "a\nb\rc",
      "\xff\xfe",
      "%d%s%%",
      "\\n\\000",
      std::string(" 1\0\0", 4),
      "-n",
      large,
  };
  for (const std::string& bytes : files) {
    SessionRecipe recipe;
    recipe.record.setStartupSettings({bytes, false, {}});
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
      TempDir dir;
      const std::filesystem::path sim = drawingSimulator(dir.path());
      writeFileBytes(dir / "recipe.sh", recipeScript(recipe, "p.png", sim.string()));
      const testing::RunResult run = testing::runProcess(
          "/bin/sh", {"-c", "cd '" + dir.path().string() + "' && " + shell + " recipe.sh"});
      EXPECT_EQ(run.exitStatus, 0) << shell << " " << run.err;
      EXPECT_EQ(run.err, "") << shell;
      EXPECT_EQ(readFileBytes(dir / "pluvaro-sim.cfg"), bytes)
          << shell << " on " << bytes.size() << " bytes: " << bytes.substr(0, 20);
      EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << shell;
    }
  }
}

// A named pipe of that name is not opened for good: the capture would wait for a writer.
TEST(CapturedStartupSettings, ANamedPipeIsNotReadFrom) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pluvaro.cfg").c_str(), 0666), 0);
  const StartupSettings settings = captureStartupSettings(dir / "pluvaro.cfg");
  EXPECT_FALSE(settings.bytes);
  EXPECT_EQ(settings.unreadable, "not a regular file");
}

TEST(RecipeScript, RunsPluvaroSimWithTheSessionInTimeOrder) {
  const std::string script = recipeScript(sampleRecipe(), "pluvaro-x.png", "/opt/p q/pluvaro-sim");
  EXPECT_EQ(script.rfind("#!/bin/sh\n", 0), 0u);
  const auto has = [&](const std::string& part) {
    EXPECT_NE(script.find(part), std::string::npos) << part << " in\n" << script;
  };
  has("printf ' 7 \\000' >\"$work/pluvaro.cfg\"\n");
  has("sim='/opt/p q/pluvaro-sim'\n[ -x \"$sim\" ] || sim=pluvaro-sim\n");
  has("picture=pluvaro-x.png replay=pluvaro-x-replay\n");
  has("\"$sim\" --dir \"$work\" --start 23:05:00.12 --cost-us 1000 \\\n"
      "  --key 0.002=F1 \\\n"
      "  --type 0.003=13 \\\n"
      "  --type '0.004= '\\''' \\\n"
      "  --key '0.004=#130' \\\n"
      "  --cost-us 0.005=62.5 \\\n"
      "  --jump 0.006=0.3 \\\n"
      "  --shot \"0.400015625=$work/$picture\" --until 0.400078125 \"$@\" || exit\n");
  has("# after its own: `sh pluvaro-x.sh --movie growth.gif` makes a film");
  has("# pluvaro-x.png, or, when that name is taken (by the picture kept with it), as\n"
      "# pluvaro-x-replay.png, then pluvaro-x-replay-2.png, and so on.\n");
  EXPECT_EQ(script.find("approximate"), std::string::npos);
  EXPECT_EQ(script.find("--no-graphics"), std::string::npos);
}

TEST(RecipePowerShell, WritesTheSettingsBytesAndRunsTheSameCommandLine) {
  const std::string script = recipePowerShell(sampleRecipe(), "pluvaro-x.png",
                                              "C:\\Program Files\\Pluvaro\\pluvaro-sim.exe");
  const auto has = [&](const std::string& part) {
    EXPECT_NE(script.find(part), std::string::npos) << part << " in\n" << script;
  };
  has("$settings = [IO.Path]::Combine($work, 'pluvaro.cfg')\n"
      "[IO.File]::WriteAllBytes($settings, [byte[]]@(32,55,32,0))\n");
  has("$sim = 'C:\\Program Files\\Pluvaro\\pluvaro-sim.exe'\n"
      "if (-not (Test-Path -LiteralPath $sim -PathType Leaf)) {\n"
      "  $sim = 'pluvaro-sim'\n");
  has("$picture = 'pluvaro-x.png'\n$replay = 'pluvaro-x-replay'\n");
  // The same arguments as the shell's recipe, each quoted, a ' doubled.
  has("& $sim '--dir' $work '--start' '23:05:00.12' '--cost-us' '1000' `\n"
      "  '--key' '0.002=F1' `\n"
      "  '--type' '0.003=13' `\n"
      "  '--type' '0.004= ''' `\n"
      "  '--key' '0.004=#130' `\n"
      "  '--cost-us' '0.005=62.5' `\n"
      "  '--jump' '0.006=0.3' `\n"
      "  '--shot' ('0.400015625=' + [IO.Path]::Combine($work, $picture)) '--until' '0.400078125' "
      "@args\n"
      "if ($LASTEXITCODE -ne 0) { exit $LASTEXITCODE }\n");
  has("    [IO.File]::Move($drawn, $target)\n");
  EXPECT_EQ(script.find("approximate"), std::string::npos);
  // Every string of the script is in single quotes: no double-quoted one expands a name.
  EXPECT_EQ(script.find('"'), std::string::npos) << script;
}

TEST(RecipeScript, SaysWhatItCannotReproduce) {
  SessionRecipe recipe = sampleRecipe();
  recipe.record.setStartupSettings({});
  recipe.record.addCostChange({7 * ms, 0});
  recipe.graphics = false;
  const std::string script = recipeScript(recipe, "pluvaro-x.png", std::nullopt);
  EXPECT_NE(script.find("There was no pluvaro.cfg at the start"), std::string::npos) << script;
  EXPECT_EQ(script.find(">\"$work/pluvaro.cfg\""), std::string::npos);
  EXPECT_NE(script.find("From 0.007 s on the session ran at the fastest step"), std::string::npos);
  EXPECT_NE(script.find("--no-graphics"), std::string::npos);
  EXPECT_NE(script.find("sim=pluvaro-sim\ncommand -v"), std::string::npos) << script;
}

// A pluvaro.cfg that could not be written to at the start is made read-only again by the recipe,
// so that the replay cannot save either: mode 13 typed in the form and Esc take effect in the
// replay's picture, while its pluvaro.cfg keeps the bytes of the start. The replay runs without
// root's power to write to read-only files, which the session's user did not have.
TEST(RecipeScript, AReadOnlySettingsFileIsNotWrittenByTheReplay) {
  const std::string startFile = testing::quietConfigFile();
  SessionRecipe recipe;
  recipe.record.start(12ULL * 3600 * 1'000'000, defaultCostNanos);
  recipe.record.setStartupSettings({startFile, true, {}});
  const auto typeAt = [&](std::uint64_t at, const std::vector<KeyText>& keys) {
    for (const KeyText key : keys) recipe.record.addKey(key);
    recipe.record.stampKeys(at);
  };
  typeAt(2'000 * ms, {keys::F1});
  typeAt(3'000 * ms, {KeyText::character('1'), KeyText::character('3')});
  typeAt(3'500 * ms, {keys::Enter});
  typeAt(4'000 * ms, {keys::Esc});
  recipe.shotAtNanos = 5'000 * ms;
  recipe.untilNanos = recipe.shotAtNanos + defaultCostNanos;
  TempDir dir, sims;
  const std::filesystem::path sim =
      catchingSimulator(sims.path(), testing::shellQuoted(PLUVARO_SIM_PATH) + " \"$@\"");
  writeFileBytes(dir / "recipe.sh", recipeScript(recipe, "p.png", sim.string()));
  const std::string replay = "cd '" + dir.path().string() + "' && sh recipe.sh";
  const testing::RunResult run =
      geteuid() == 0 ? testing::runProcess("/usr/bin/setpriv",
                                           {"--inh-caps=-all",
                                            "--bounding-set=-dac_override,-dac_read_search,-fowner",
                                            "/bin/sh", "-c", replay})
                     : testing::runProcess("/bin/sh", {"-c", replay});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(testing::loadShot(dir / "p.png").width, 320) << "mode 13 did not take effect";
  EXPECT_EQ(readFileBytes(sims / "pluvaro-sim.cfg"), startFile);
}

// Two keepings within one second share the stem: the second is written as -2, the third as -3,
// each picture with its own recipe, and none overwrites another. A recipe's name already taken
// alone moves the pair on too.
TEST(KeptRecipe, KeptPicturesAndRecipesAreNeverOverwritten) {
  TempDir folder;
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  const SessionRecipe recipe = sampleRecipe();
  const Result<std::filesystem::path> first = keepPicture(screen, folder.path(), "p");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, folder / "p.png");
  const std::string firstBytes = readFileBytes(*first);
  const Result<KeptRecipe> second = keepPictureAndRecipe(screen, recipe, folder.path(), "p");
  ASSERT_TRUE(second && second->script) << keptRecipeMessage(second);
  EXPECT_EQ(second->picture, folder / "p-2.png");
  EXPECT_EQ(*second->script, folder / "p-2.sh");
  EXPECT_NE(readFileBytes(*second->script).find("picture=p-2.png "), std::string::npos);
  EXPECT_NE(
      std::filesystem::status(*second->script).permissions() & std::filesystem::perms::owner_exec,
      std::filesystem::perms::none);
  writeFileBytes(folder / "p-3.sh", "mine");
  const Result<KeptRecipe> third = keepPictureAndRecipe(screen, recipe, folder.path(), "p");
  ASSERT_TRUE(third) << third.error();
  EXPECT_EQ(third->picture, folder / "p-4.png");
  EXPECT_EQ(readFileBytes(*first), firstBytes);
  EXPECT_EQ(readFileBytes(folder / "p-3.sh"), "mine");
  EXPECT_FALSE(std::filesystem::exists(folder / "p-3.png"));
}

// A device whose pumps follow a script of the test.
class ScriptedDevice final : public HostDevice {
 public:
  DeviceFacts facts() const override { return {.framePeriodNanos = 16 * ms}; }
  DeviceInput pump() override {
    DeviceInput input;
    onPump(++pumps_, input);
    return input;
  }
  bool present(const Screen&, const Frame&) override { return false; }
  bool showStatus(const HostStatus&) override { return false; }

  std::function<void(int, DeviceInput&)> onPump;

 private:
  int pumps_ = 0;
};

class RecipeSessionTest : public ::testing::Test, public PictureKeeper {
 protected:
  // Runs the program on a paced host over `device` in `session` until a pump keeps the picture
  // with its recipe in `kept` (HostCommand::KeepRecipe, which ends the run); then runs the
  // recipe there, which puts its picture beside the kept one, and keeps the pluvaro.cfg its
  // pluvaro-sim leaves as `replayedSettings`.
  void runSession(ScriptedDevice& device) {
    const std::filesystem::path startedIn = std::filesystem::current_path();
    std::filesystem::current_path(session.path());
    PacedHost host(device, wall, this);
    host.setStartupSettings(captureStartupSettings("pluvaro.cfg"));
    {
      auto program = std::make_unique<Program>(host);
      const ProgramEnd end = runProgram(*program);
      EXPECT_EQ(end.exitStatus, 0) << end.report;
    }
    std::filesystem::current_path(startedIn);
    ASSERT_TRUE(std::filesystem::exists(kept / "kept.sh"));
    keptPicture = readFileBytes(kept / "kept.png");
    ASSERT_FALSE(keptPicture.empty());
    replayIn(kept.path());
    EXPECT_EQ(readFileBytes(kept / "kept.png"), keptPicture) << "the kept picture was overwritten";
    EXPECT_EQ(namesIn(kept.path()),
              (std::set<std::string>{"kept.png", "kept.sh", "kept-replay.png"}));
  }

  // Runs the recipe in `directory` with the pluvaro-sim on the PATH, through a stand-in that
  // keeps the pluvaro.cfg it leaves.
  void replayIn(const std::filesystem::path& directory) {
    catchingSimulator(sims.path(), testing::shellQuoted(PLUVARO_SIM_PATH) + " \"$@\"");
    const testing::RunResult run = testing::runProcess(
        "/bin/sh", {"-c", "cd \"$1\" && PATH=\"$2\":\"$PATH\" exec sh \"$3\"", "sh",
                    directory.string(), sims.path().string(), (kept / "kept.sh").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err << readFileBytes(kept / "kept.sh");
    EXPECT_EQ(run.err, "");
    replayedSettings = readFileBytes(sims / "pluvaro-sim.cfg");
  }

  std::string keepPicture(const Screen&) override { return {}; }
  // Keeps the picture with its recipe and ends the program, as after Ctrl+F6 and a stop.
  std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) override {
    const Result<KeptRecipe> result = keepPictureAndRecipe(screen, recipe, kept.path(), "kept");
    EXPECT_TRUE(result && result->script) << keptRecipeMessage(result);
    keptRecipe = recipe;
    keptSettings = readFileBytes(session / "pluvaro.cfg");
    throw ProgramEnd{0, ""};
  }

  testing::FakeWallClock wall;
  TempDir session, kept, sims;
  SessionRecipe keptRecipe;
  std::string keptPicture, keptSettings, replayedSettings;
};

// A window session: the intro dismissed, F1, mode 13 typed and saved with Esc, F1 again, Esc
// typed in the same pump as two speed keys (the restart of the picture it makes happens at the
// new speed's first poll), a stall of the machine (a clock jump), 64 pass/ms
// and one step back; then, after midnight, the picture with its recipe. The start-up file has
// bytes that printf must escape in its gaps and a byte beyond the records.
TEST_F(RecipeSessionTest, TheReplayDrawsTheSameScreenBesideTheKeptOneAndSavesTheSameSettings) {
  const std::string startFile = std::string(" 12%\\1 '\n 2 \0 0 \0N  \0 4 \0J  \xff", 28);
  writeFileBytes(session / "pluvaro.cfg", startFile);
  ScriptedDevice device;
  wall.timeOfDay = 86'397'123'456;  // 23:59:57.12, and 3456 us the start leaves out
  using C = HostCommand;
  device.onPump = [&](int pump, DeviceInput& input) {
    if (pump == 100) input.keys = {KeyText::character(' ')};
    if (pump == 200) input.keys = {keys::F1};
    if (pump == 260) input.keys = {KeyText::character('1'), KeyText::character('3')};
    if (pump == 261) input.keys = {keys::Enter};
    if (pump == 300) input.keys = {keys::Esc};
    if (pump == 400) input.keys = {keys::F1};
    if (pump == 500) input.keys = {keys::Esc}, input.commands = {C::Faster, C::Faster};
    if (pump == 530) wall.now += 700 * ms;
    if (pump == 560) input.commands = {C::Faster, C::Faster, C::Faster, C::Faster};
    if (pump == 600) input.commands = {C::Slower};
    if (pump == 700) input.commands = {C::KeepRecipe};
  };
  runSession(device);
  const SessionRecipe& recipe = keptRecipe;
  EXPECT_EQ(recipe.record.events().jumps.size(), 1u);
  EXPECT_EQ(recipe.record.events().keys.size(), 8u);
  EXPECT_GT(recipe.shotAtNanos, 3'000 * ms) << "past midnight";
  EXPECT_EQ(readFileBytes(kept / "kept-replay.png"), keptPicture)
      << readFileBytes(kept / "kept.sh");
  EXPECT_NE(keptSettings, startFile) << "mode 13 was saved";
  EXPECT_EQ(replayedSettings, keptSettings);
  // Run again, from another directory: the next name beside the recipe, the same picture.
  TempDir elsewhere;
  replayIn(elsewhere.path());
  EXPECT_EQ(readFileBytes(kept / "kept-replay-2.png"), keptPicture);
  EXPECT_EQ(readFileBytes(kept / "kept.png"), keptPicture);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

// A display of another refresh rate on a machine that stalls now and then (where a paced host
// that drops its debts would jump its clock), which writes the last screen to `lastPicture`.
class StallingDevice final : public HostDevice {
 public:
  StallingDevice(testing::FakeWallClock& wall, std::filesystem::path lastPicture)
      : wall_(wall), lastPicture_(std::move(lastPicture)) {}
  DeviceFacts facts() const override { return {.framePeriodNanos = 10 * ms}; }
  DeviceInput pump() override {
    if (++pumps_ % 90 == 0) wall_.now += 900 * ms;
    return {};
  }
  bool present(const Screen&, const Frame&) override { return false; }
  bool showStatus(const HostStatus&) override { return false; }
  void finish(const Screen& last, const Frame& frame) override {
    endedAtNanos = frame.emulatedNanos;
    EXPECT_TRUE(writePalettePng(lastPicture_, pictureOf(last)));
  }

  std::uint64_t endedAtNanos = 0;

 private:
  testing::FakeWallClock& wall_;
  std::filesystem::path lastPicture_;
  int pumps_ = 0;
};

// A session with keys typed alone and together with speed keys, a stall, and a saved mode; its
// replay link, read back, plays it on another display and machine, from another time of day, to
// the same screen at the same moment.
TEST_F(RecipeSessionTest, TheReplayLinkPlaysTheSessionToTheSameScreen) {
  const std::string startFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0J  ", 27);
  writeFileBytes(session / "pluvaro.cfg", startFile);
  ScriptedDevice device;
  using C = HostCommand;
  device.onPump = [&](int pump, DeviceInput& input) {
    if (pump == 100) input.keys = {KeyText::character(' ')}, input.commands = {C::Faster};
    if (pump == 200) input.keys = {keys::F1};
    if (pump == 260) input.keys = {KeyText::character('1'), KeyText::character('3')};
    if (pump == 261) input.keys = {keys::Enter};
    if (pump == 300) input.keys = {keys::Esc}, input.commands = {C::Slower, C::Slower};
    if (pump == 330) wall.now += 700 * ms;
    if (pump == 400) input.commands = {C::Faster, C::Faster, C::Faster};
    if (pump == 600) input.commands = {C::KeepRecipe};
  };
  runSession(device);
  ASSERT_EQ(keptRecipe.record.events().jumps.size(), 1u);

  const std::string fragment = replayFragment(keptRecipe);
  Result<ReplayLink> link = readReplayFragment(fragment);
  ASSERT_TRUE(link) << link.error() << " in " << fragment;
  EXPECT_EQ(link->settings, startFile);
  EXPECT_EQ(link->endNanos, keptRecipe.shotAtNanos);
  EXPECT_EQ(link->session.events().keys, keptRecipe.record.events().keys);
  EXPECT_EQ(link->session.events().costChanges, keptRecipe.record.events().costChanges);
  EXPECT_EQ(link->session.events().jumps, keptRecipe.record.events().jumps);

  TempDir replayed;
  writeFileBytes(replayed / "pluvaro.cfg", *link->settings);
  const std::filesystem::path startedIn = std::filesystem::current_path();
  std::filesystem::current_path(replayed.path());
  testing::FakeWallClock otherWall;
  otherWall.timeOfDay = 7ULL * 3600 * 1'000'000;
  StallingDevice other(otherWall, replayed / "last.png");
  PacedHost host(other, otherWall);
  host.replay(SessionReplay(link->session, link->endNanos));
  {
    auto program = std::make_unique<Program>(host);
    const ProgramEnd end = runProgram(*program);
    EXPECT_EQ(end.exitStatus, 0) << end.report;
  }
  std::filesystem::current_path(startedIn);
  EXPECT_EQ(other.endedAtNanos, keptRecipe.shotAtNanos);
  EXPECT_EQ(readFileBytes(replayed / "last.png"), readFileBytes(kept / "kept.png"));
  EXPECT_EQ(readFileBytes(replayed / "pluvaro.cfg"), keptSettings);
}

// Links written by hand, whose events need not fall at frame boundaries as a recorded session's
// do: a key between two polls, a key at a poll, and two changes of speed between two polls (the
// later holds). Each replays to the screen that pluvaro-sim draws from the same options.
TEST(ReplayLink, AHandWrittenLinkReplaysToTheScreenOfPluvaroSim) {
  const struct {
    const char* fragment;
    const char* until;
  } cases[] = {{"key=1=Space&key=5.0055=F1&until=6", "6"},
               {"key=1=Space&key=7.3=F1&until=8", "8"},
               {"key=1=Space&cost-us=2.0001=500&cost-us=2.0002=250&until=4", "4"}};
  for (const auto& c : cases) {
    const Result<ReplayLink> link = readReplayFragment(c.fragment);
    ASSERT_TRUE(link) << link.error();
    TempDir replayed, simulated;
    const std::filesystem::path startedIn = std::filesystem::current_path();
    std::filesystem::current_path(replayed.path());
    testing::FakeWallClock wall;
    StallingDevice device(wall, replayed / "last.png");
    PacedHost host(device, wall);
    host.replay(SessionReplay(link->session, link->endNanos));
    {
      auto program = std::make_unique<Program>(host);
      EXPECT_EQ(runProgram(*program).exitStatus, 0) << c.fragment;
    }
    std::filesystem::current_path(startedIn);

    // The link's parts as pluvaro-sim's options, with a shot at the end.
    std::vector<std::string> args{"--shot", c.until + ("=" + (simulated / "sim.png").string())};
    for (std::string_view parts = c.fragment; !parts.empty();) {
      const std::string_view part = parts.substr(0, parts.find('&'));
      parts.remove_prefix(std::min(part.size() + 1, parts.size()));
      args.push_back("--" + std::string(part.substr(0, part.find('='))));
      args.emplace_back(part.substr(part.find('=') + 1));
    }
    const testing::RunResult run = testing::runSim(simulated.path(), args);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string drawn = readFileBytes(simulated / "sim.png");
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(readFileBytes(replayed / "last.png") == drawn) << c.fragment;
  }
}

TEST(ReplayLink, RefusesWhatIsNotASession) {
  for (const std::string_view fragment :
       {"dir=/tmp", "shot=1=x.png", "movie=x.gif", "no-graphics", "cfg=%2", "cfg=%zz1",
        "key=1=Nothing", "until=soon", "start=25:00:00"}) {
    EXPECT_FALSE(readReplayFragment(fragment)) << fragment;
  }
  const Result<ReplayLink> link = readReplayFragment("cfg=%20%00a&key=5=F1&&type=6=a%26b&until=8");
  ASSERT_TRUE(link) << link.error();
  EXPECT_EQ(link->settings, std::string(" \0a", 3));
  EXPECT_EQ(link->endNanos, 8'000 * ms);
  ASSERT_EQ(link->session.events().keys.size(), 4u);
  EXPECT_EQ(link->session.events().keys[0], (TimedKey{5'000 * ms, keys::F1}));
  EXPECT_EQ(link->session.events().keys[2], (TimedKey{6'000 * ms, KeyText::character('&')}));
}

}  // namespace
}  // namespace pluvaro
