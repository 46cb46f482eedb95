// pluvaro-sim's command line: the forms each option accepts, each refusal's message, and the
// command line written back from the options, which reads back as the same options.
#include "platform/shared/session/sim_options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pluvaro {
namespace {

// Joins the three groups into one list of words, in the order a shell would pass them, so that a
// result can be compared with an expected list or fed to parsed() again.
std::vector<std::string> flat(const SimCommandLine& line) {
  std::vector<std::string> words;
  for (const auto* group : {&line.setup, &line.events, &line.ending}) {
    for (const SimArgument& argument : *group) {
      words.emplace_back(argument.option);
      // A switch such as --no-graphics has an empty value and gives one word; pushing the empty
      // string as well would hand the parser a stray argument on the way back.
      if (!argument.value.empty()) words.push_back(argument.value);
    }
  }
  return words;
}

// Parses words that are expected to be accepted. A refusal fails the test with its message, and
// the caller then goes on with default options. EXPECT is needed here because the ASSERT macros
// work only in functions that return void.
SimOptions parsed(const std::vector<std::string>& words) {
  // The views point into the caller's strings, so words must outlive the parse. A temporary list,
  // as in parsed({"--help"}), lasts until the end of the full expression that holds the call.
  const std::vector<std::string_view> args(words.begin(), words.end());
  Result<SimOptions> parse = parseSimOptions(args);
  EXPECT_EQ(parse.error(), "");
  return std::move(parse).valueOr(SimOptions{});
}

// Checks both directions at once: the arguments are parsed and written out as a command line, and
// that command line must then parse and write out to exactly the same words.
TEST(SimOptionsTest, EachAcceptedFormReadsBackAsItsCanonicalCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> setup, events, ending;  // only the groups that differ from these:
  };
  // What comes out when nothing is given: the start time and the cost are written even at their
  // defaults, 1000 microseconds being one millisecond. A --cost-us without a time lands in this
  // group; one with a time is an event, even at time 0.
  const std::vector<std::string> setup{"--start", "12:00:00.00", "--cost-us", "1000"};
  const std::vector<std::string> ending{"--until", "3600"};
  // Relative --shot and --movie files come out absolute, under the directory the test runs in, so
  // the expected words must be built at run time. The --dir value stays as typed.
  const std::string here = std::filesystem::current_path().string();
  // The rows pin how values are normalised and ordered. Events are sorted by time and numbers
  // rewritten, so 1=f1 followed by .5=#0:60 becomes 0.5=F2, then 1=F1. A repeated --scale keeps
  // the last value, and a --type with no text leaves no event. The film from 1 s to 40000.6 s sits
  // exactly on the frame limit: 39999.6 s at 25 frames a second and speed 10 is 99999 steps, plus
  // the frame at the start, 100000.
  const std::vector<Case> cases = {
      {{}, setup, {}, ending},
      {{"--start", "7:05:09.5", "--cost-us", "62.5"},
       {"--start", "07:05:09.50", "--cost-us", "62.5"},
       {},
       ending},
      {{"--dir", "run", "--no-graphics", "--cost-us", "0.001"},
       {"--dir", "run", "--start", "12:00:00.00", "--cost-us", "0.001", "--no-graphics"},
       {},
       ending},
      {{"--key", "1=f1", "--key", ".5=#0:60", "--key", "2=#130", "--key", "3=Space", "--key",
        "4=#"},
       setup,
       {"--key", "0.5=F2", "--key", "1=F1", "--key", "2=#130", "--key", "3=Space", "--key", "4=#"},
       ending},
      // Printable characters at one moment are one --type, in the order given; one alone a --key.
      {{"--key", "1=b", "--type", "1=a =", "--key", "1=Esc", "--type", "2=x", "--type", "3="},
       setup,
       {"--type", "1=ba =", "--key", "1=Esc", "--key", "2=x"},
       ending},
      // At equal times keys, then cost changes, then jumps.
      {{"--jump", "1=2.5", "--cost-us", "1=5", "--key", "1=Tab", "--cost-us", "0=7"},
       setup,
       {"--cost-us", "0=7", "--key", "1=Tab", "--cost-us", "1=5", "--jump", "1=2.5"},
       ending},
      {{"--shot", "end=/e.png", "--shot", "2=/b.png", "--shot", "1=a.png", "--until",
        "0.000000001"},
       setup,
       {},
       {"--shot", "1=" + here + "/a.png", "--shot", "2=/b.png", "--shot", "end=/e.png", "--until",
        "0.000000001"}},
      // The film's options may come before --movie; the film comes before --until.
      {{"--movie-speed", "2.50", "--movie", "f.GIF", "--movie-from", "1.5", "--movie-fps", "10"},
       setup,
       {},
       {"--movie", here + "/f.GIF", "--movie-from", "1.5", "--movie-fps", "10", "--movie-speed",
        "2.5", "--until", "3600"}},
      {{"--movie", "/f.mp4", "--movie-from", "1", "--until", "40000.6"},
       setup,
       {},
       {"--movie", "/f.mp4", "--movie-from", "1", "--movie-fps", "25", "--movie-speed", "10",
        "--until", "40000.6"}},
      {{"--movie", "/f.mp4"},
       setup,
       {},
       {"--movie", "/f.mp4", "--movie-from", "0", "--movie-fps", "25", "--movie-speed", "10",
        "--until", "3600"}},
      // The enlargement comes before --until; the default one is not written.
      {{"--square-pixels", "--scale", "6", "--scale", "2.0"},
       setup,
       {},
       {"--scale", "2", "--square-pixels", "--until", "3600"}},
      {{"--scale", "1"}, setup, {}, ending},
      {{"--until", "1000000000", "--start", "23:59:59.99"},
       {"--start", "23:59:59.99", "--cost-us", "1000"},
       {},
       {"--until", "1000000000"}},
  };
  for (const Case& c : cases) {
    const SimCommandLine line = simCommandLine(parsed(c.args));
    // The groups are joined in the same order as flat() walks them; the comparison is word by
    // word, so another order would fail every row that has events.
    std::vector<std::string> expected = c.setup;
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.insert(expected.end(), c.ending.begin(), c.ending.end());
    EXPECT_EQ(flat(line), expected) << ::testing::PrintToString(c.args);
    // Compares the written words, not the options themselves. It catches a canonical form that the
    // parser refuses or reads differently. The temporary from flat() lives until the whole
    // comparison is done, which keeps the views inside parsed() valid.
    EXPECT_EQ(flat(simCommandLine(parsed(flat(line)))), expected) << "read back";
  }
}

// A request for help is a successful parse with a flag set, not an error, and it is recognised
// after other options too. The empty command line shows that the flag is off by default.
TEST(SimOptionsTest, HelpIsAskedForByEitherName) {
  EXPECT_TRUE(parsed({"--help"}).help);
  EXPECT_TRUE(parsed({"--until", "4", "-h"}).help);
  EXPECT_FALSE(parsed({}).help);
}

TEST(SimOptionsTest, EachErrorIsOneLineThatNamesTheOption) {
  // Begins with the closing quote, so that a row supplies the option, the opening quote and the
  // refused text. Nine digits after the point make the finest step one nanosecond, which is why
  // 0.0000000001 is refused.
  const std::string seconds =
      "\" is not a time in seconds (a decimal number from 0 to 1000000000 with at most nine "
      "digits after the point)";
  // Three digits after the point again reach down to one nanosecond; the upper bound, 86400000000
  // microseconds, is 24 hours.
  const std::string micros =
      "\" is not a number of microseconds from 0.001 to 86400000000 with at most three digits "
      "after the point";
  // For T=VALUE arguments the message quotes only the half that failed: 1=0 reports "0", now=5
  // reports "now". Checks that span options hold whatever order they come in, as --until may
  // follow --movie-from. Frame counts include both ends: 40000.4 s at 25 a second and speed 10 is
  // 100001 steps, so 100002 frames; 3600 s at 100 a second and speed 0.001 is 360000000 steps, so
  // 360000001.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"--until", "1", "extra"}, "unknown argument \"extra\""},
      {{"--until"}, "--until needs a value"},
      {{"--key"}, "--key needs a value"},
      {{"--until", "-1"}, "--until: \"-1" + seconds},
      {{"--until", "1000000000.000000001"}, "--until: \"1000000000.000000001" + seconds},
      {{"--until", "0.0000000001"}, "--until: \"0.0000000001" + seconds},
      {{"--until", ""}, "--until: \"" + seconds},
      {{"--dir", ""}, "--dir needs a directory"},
      {{"--start", "24:00:00"},
       "--start: \"24:00:00\" is not a time of day HH:MM:SS or HH:MM:SS.cc"},
      {{"--start", "12:00"}, "--start: \"12:00\" is not a time of day HH:MM:SS or HH:MM:SS.cc"},
      {{"--cost-us", "0"}, "--cost-us: \"0" + micros},
      {{"--cost-us", "1.5555"}, "--cost-us: \"1.5555" + micros},
      {{"--cost-us", "86400000001"}, "--cost-us: \"86400000001" + micros},
      {{"--cost-us", "1=0"}, "--cost-us: \"0" + micros},
      {{"--cost-us", "now=5"}, "--cost-us: \"now" + seconds},
      {{"--jump", "1"}, "--jump needs T=SECONDS"},
      {{"--jump", "1=-2"}, "--jump: \"-2" + seconds},
      {{"--key", "F1"}, "--key needs T=NAME"},
      {{"--key", "soon=Esc"}, "--key: \"soon" + seconds},
      {{"--key", "1=F13"}, "--key: unknown key name \"F13\""},
      {{"--key", "1=#0:256"}, "--key: unknown key name \"#0:256\""},
      {{"--key", "1=#0"}, "--key: unknown key name \"#0\""},
      // An argument is shown escaped: it can neither break the line nor reach the terminal.
      {{"--until", "1\n"}, "--until: \"1\\n" + seconds},
      {{"--key", "1=\x1b[2J"}, "--key: unknown key name \"\\e[2J\""},
      {{"--start", "\"\\\xff"},
       "--start: \"\\\"\\\\\\xff\" is not a time of day HH:MM:SS or HH:MM:SS.cc"},
      {{"--type", "1"}, "--type needs T=TEXT"},
      {{"--type", "1=caf\xc3\xa9"}, "--type: TEXT may hold printable ASCII characters only"},
      {{"--type", "1=a\tb"}, "--type: TEXT may hold printable ASCII characters only"},
      {{"--shot", "1="}, "--shot needs T=FILE.png"},
      {{"--shot", "x.png"}, "--shot needs T=FILE.png"},
      {{"--shot", "5=foo.jpg"}, "--shot writes PNG files: \"foo.jpg\" does not end in .png"},
      {{"--shot", "end=shot"}, "--shot writes PNG files: \"shot\" does not end in .png"},
      {{"--shot", "later=x.png"}, "--shot: \"later" + seconds},
      {{"--movie", "film.avi"},
       "--movie: \"film.avi\" is not a film file: its name ends in .gif, .webm or .mp4"},
      {{"--movie", ""}, "--movie: \"\" is not a film file: its name ends in .gif, .webm or .mp4"},
      {{"--movie-from", "x", "--movie", "f.gif"}, "--movie-from: \"x" + seconds},
      {{"--movie", "f.gif", "--movie-fps", "0"},
       "--movie-fps: \"0\" is not a whole number of frames a second from 1 to 100"},
      {{"--movie", "f.gif", "--movie-fps", "101"},
       "--movie-fps: \"101\" is not a whole number of frames a second from 1 to 100"},
      {{"--movie", "f.gif", "--movie-fps", "2.5"},
       "--movie-fps: \"2.5\" is not a whole number of frames a second from 1 to 100"},
      {{"--movie", "f.gif", "--movie-speed", "0"},
       "--movie-speed: \"0\" is not a speed from 0.001 to 1000 with at most three digits after "
       "the point"},
      {{"--movie", "f.gif", "--movie-speed", "1000.001"},
       "--movie-speed: \"1000.001\" is not a speed from 0.001 to 1000 with at most three digits "
       "after the point"},
      {{"--movie", "f.gif", "--movie-speed", "0.0005"},
       "--movie-speed: \"0.0005\" is not a speed from 0.001 to 1000 with at most three digits "
       "after the point"},
      {{"--movie-fps", "10", "--until", "5"}, "--movie-fps needs --movie FILE"},
      // The frames are kept until the end: a film has at most 100000 (at 25 a second, 10 times
      // as fast, 40000 s).
      {{"--movie", "f.gif", "--until", "40000.4"},
       "--movie: 100002 frames fall between --movie-from and --until; a film has at most 100000"},
      {{"--movie", "f.gif", "--movie-fps", "100", "--movie-speed", "0.001"},
       "--movie: 360000001 frames fall between --movie-from and --until; a film has at most "
       "100000"},
      {{"--movie-speed", "1", "--movie-from", "2"}, "--movie-from needs --movie FILE"},
      // No frame of a film that begins after the end could be taken; one at the end is taken.
      {{"--movie-from", "50", "--movie", "f.gif", "--until", "10"},
       "--movie-from: 50 s is after --until 10 s: no frame of the film would be taken"},
      {{"--movie", "f.gif", "--movie-from", "3600.000000001"},
       "--movie-from: 3600.000000001 s is after --until 3600 s: no frame of the film would be "
       "taken"},
      {{"--scale", "0"}, "--scale: \"0\" is not a whole factor from 1 to 6"},
      {{"--scale", "7"}, "--scale: \"7\" is not a whole factor from 1 to 6"},
      {{"--scale", "1.5"}, "--scale: \"1.5\" is not a whole factor from 1 to 6"},
      {{"--scale", "x"}, "--scale: \"x\" is not a whole factor from 1 to 6"},
      // The first error is the one told.
      {{"--key", "F1", "--bogus"}, "--key needs T=NAME"},
  };
  for (const auto& [words, error] : cases) {
    const std::vector<std::string_view> args(words.begin(), words.end());
    // Calls the parser directly, since parsed() would count the expected refusal as a failure. The
    // whole message is compared, so any change of wording in the parser has to be made here as
    // well.
    EXPECT_EQ(parseSimOptions(args).error(), error) << ::testing::PrintToString(words);
  }
}

}  // namespace
}  // namespace pluvaro
