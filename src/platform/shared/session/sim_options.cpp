/*
 * Turns command-line arguments into SimOptions, and SimOptions back into arguments. Parsing looks
 * each argument up in one table, whose rows point to the functions that read the values; these
 * store into a shared Reading, where the first error ends the parse. Checks that concern several
 * options at once wait until every argument is read, because options may come in any order. The
 * same table produces the option list of the usage text, and the writer of command lines shares
 * the option names with it.
 */
#include "platform/shared/session/sim_options.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/shared/session/script_values.hpp"
#include "services/message_text.hpp"

namespace pluvaro {
namespace {

// The options' names, shared by the table that reads them and the writer of command lines.
namespace option {
// Views of string literals, which live as long as the program, so table rows and
// Reading::movieOption can hold them without copying.
constexpr std::string_view dir = "--dir", start = "--start", cost = "--cost-us", jump = "--jump",
                           key = "--key", type = "--type", shot = "--shot", until = "--until",
                           noGraphics = "--no-graphics", help = "--help", movie = "--movie",
                           movieFrom = "--movie-from", movieFps = "--movie-fps",
                           movieSpeed = "--movie-speed", scale = "--scale",
                           squarePixels = "--square-pixels";
}

// The options read so far, and the first error met.
struct Reading {
  // Filled in as arguments are read, so it may be half changed when an error is met;
  // parseSimOptions then returns the error alone and these values are dropped.
  SimOptions options;
  // Empty means that no error was met, so a message passed to fail must not be empty.
  std::string error;
  // The film's options, which may come before --movie or without it.
  std::optional<std::filesystem::path> movieFile;
  // Collected whether or not --movie is given, and copied into the options by finishMovie only
  // when there is a film.
  MovieTiming movieTiming;
  std::string_view movieOption;  // the last --movie-... option given

  // Keeps the first message and ignores later ones, so the user is told of the earliest mistake.
  void fail(std::string message) {
    if (error.empty()) error = std::move(message);
  }

  // Reads a time or a length of time for the option `name`, which the message starts with. An
  // empty result means that the error is already recorded, so a caller only has to return.
  std::optional<std::uint64_t> seconds(std::string_view name, std::string_view text) {
    auto nanos = parseScriptSeconds(text);
    if (!nanos) {
      fail(std::string(name) + ": " + quotedForMessage(text) +
           " is not a time in seconds (a decimal number from 0 to 1000000000 with at most "
           "nine digits after the point)");
    }
    return nanos;
  }

  // Works like seconds, but names --cost-us itself, since no other option takes a cost.
  std::optional<std::uint64_t> cost(std::string_view text) {
    auto nanos = parseScriptCost(text);
    if (!nanos) {
      fail(std::string(option::cost) + ": " + quotedForMessage(text) +
           " is not a number of microseconds from 0.001 to 86400000000 with at most three "
           "digits after the point");
    }
    return nanos;
  }
};

// Splits "T=VALUE" at its first "=".
bool splitTimed(std::string_view text, std::string_view& time, std::string_view& value) {
  // Only the first "=" separates, so the value may hold more of them: "5==" gives the time "5" and
  // the value "=", which lets --key type an equals sign and lets file names contain one. Without
  // any "=", `time` and `value` are left untouched.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  time = text.substr(0, equals);
  value = text.substr(equals + 1);
  return true;
}

// An empty value is refused because an empty `dir` stands for no --dir at all; simCommandLine
// leaves the option out in that case.
void readDir(Reading& reading, std::string_view value) {
  if (value.empty()) return reading.fail("--dir needs a directory");
  reading.options.dir = std::filesystem::path(value);
}

void readStart(Reading& reading, std::string_view value) {
  const auto micros = parseTimeOfDay(value);
  if (!micros) {
    return reading.fail("--start: " + quotedForMessage(value) +
                        " is not a time of day HH:MM:SS or HH:MM:SS.cc");
  }
  reading.options.script.startOfDayMicros = *micros;
}

// "N" sets the cost from the start, "T=N" changes it at time T.
void readCost(Reading& reading, std::string_view value) {
  SimScript& script = reading.options.script;
  std::string_view time, cost;
  // The presence of "=" chooses the form. "2000" sets the starting cost to 2,000,000 ns, and a
  // later plain number replaces it; "1.5=2000" appends a change to that cost at 1,500,000,000 ns,
  // so changes add up instead.
  if (!splitTimed(value, time, cost)) {
    if (const auto nanos = reading.cost(value)) script.costNanos = *nanos;
    return;
  }
  const auto at = reading.seconds(option::cost, time);
  // The error is already recorded by `seconds`, so the cost after the "=" is not looked at.
  if (!at) return;
  if (const auto nanos = reading.cost(cost)) script.events.costChanges.push_back({*at, *nanos});
}

void readJump(Reading& reading, std::string_view value) {
  std::string_view time, by;
  if (!splitTimed(value, time, by)) return reading.fail("--jump needs T=SECONDS");
  const auto at = reading.seconds(option::jump, time);
  if (!at) return;
  // The length of the jump is read by the same rules as its moment: "10=2.5" moves the clock at 10
  // s by 2,500,000,000 ns.
  if (const auto nanos = reading.seconds(option::jump, by))
    reading.options.script.events.jumps.push_back({*at, *nanos});
}

void readKey(Reading& reading, std::string_view value) {
  std::string_view time, name;
  if (!splitTimed(value, time, name)) return reading.fail("--key needs T=NAME");
  const auto at = reading.seconds(option::key, time);
  if (!at) return;
  // The name is everything after the first "=", spaces included, and is passed on unchanged.
  const auto key = keyNamed(name);
  if (!key) return reading.fail("--key: unknown key name " + quotedForMessage(name));
  reading.options.script.events.keys.push_back({*at, *key});
}

void readType(Reading& reading, std::string_view value) {
  std::string_view time, text;
  if (!splitTimed(value, time, text)) return reading.fail("--type needs T=TEXT");
  const auto at = reading.seconds(option::type, time);
  if (!at) return;
  // Every character becomes a key of its own at the same moment, so their order in the list is the
  // order of typing; later sorts have to be stable to keep it. An empty TEXT adds no key and is no
  // error.
  for (const char c : text) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, they fail the second. Keys added before a refused character do not matter, because
    // the error discards all options.
    if (c < ' ' || c > '~')
      return reading.fail("--type: TEXT may hold printable ASCII characters only");
    reading.options.script.events.keys.push_back(
        {*at, KeyText::character(static_cast<std::uint8_t>(c))});
  }
}

void readShot(Reading& reading, std::string_view value) {
  std::string_view time, file;
  if (!splitTimed(value, time, file) || file.empty())
    return reading.fail("--shot needs T=FILE.png");
  // The shots are PNG files, whatever their name says; a name that says otherwise is a mistake.
  if (std::filesystem::path(file).extension() != ".png")
    return reading.fail("--shot writes PNG files: " + quotedForMessage(file) +
                        " does not end in .png");
  // Made absolute while reading, against the directory the process is in at that time, because the
  // usage text promises that FILE is not relative to --dir. The overload with an error code
  // reports a failure here instead of throwing.
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(file), error);
  if (error)
    return reading.fail("--shot: cannot resolve " + quotedForMessage(file) + ": " +
                        error.message());
  // Tested before the time is parsed, as "end" is not a number. Such shots have no moment to sort
  // by, so they go to a list of their own.
  if (time == "end") {
    reading.options.endShots.push_back(std::move(path));
  } else if (const auto at = reading.seconds(option::shot, time)) {
    reading.options.script.shots.push_back({*at, std::move(path)});
  }
}

// Given more than once, the last time holds. It is compared with --movie-from only in finishMovie,
// since either may come first.
void readUntil(Reading& reading, std::string_view value) {
  if (const auto nanos = reading.seconds(option::until, value))
    reading.options.script.stopNanos = *nanos;
}

void readMovie(Reading& reading, std::string_view value) {
  const std::filesystem::path file(value);
  // Only a name with a known film format gets past this test, which finishMovie relies on when it
  // dereferences the format without checking it again.
  if (value.empty() || !movieFormatOf(file)) {
    return reading.fail("--movie: " + quotedForMessage(value) +
                        " is not a film file: its name ends in " + std::string(movieExtensions));
  }
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(file, error);
  if (error)
    return reading.fail("--movie: cannot resolve " + quotedForMessage(value) + ": " +
                        error.message());
  reading.movieFile = std::move(path);
}

void readMovieFrom(Reading& reading, std::string_view value) {
  // Noted before the value is read, so that finishMovie can name the option if no --movie turns
  // up.
  reading.movieOption = option::movieFrom;
  if (const auto nanos = reading.seconds(option::movieFrom, value))
    reading.movieTiming.fromNanos = *nanos;
}

void readMovieFps(Reading& reading, std::string_view value) {
  reading.movieOption = option::movieFps;
  const auto thousandths = parseThousandths(value);
  // Parsed in thousandths so that "25.0" is accepted as 25000 and stored as 25, while "25.5" gives
  // 25500, leaves a remainder of 500 and is refused. The bounds are checked before the division,
  // so the cast to unsigned cannot lose anything.
  if (!thousandths || *thousandths % 1000 != 0 || *thousandths < 1000 ||
      *thousandths > std::uint64_t{MovieTiming::maxFramesPerSecond} * 1000) {
    return reading.fail("--movie-fps: " + quotedForMessage(value) +
                        " is not a whole number of frames a second from 1 to " +
                        std::to_string(MovieTiming::maxFramesPerSecond));
  }
  reading.movieTiming.framesPerSecond = static_cast<unsigned>(*thousandths / 1000);
}

void readScale(Reading& reading, std::string_view value) {
  const auto thousandths = parseThousandths(value);
  // The same test for a whole number as in readMovieFps: "2" and "2.0" both give 2000 and a factor
  // of 2, while "1.5" and "0" are refused.
  if (!thousandths || *thousandths % 1000 != 0 || *thousandths < 1000 ||
      *thousandths > std::uint64_t{PictureScale::maxFactor} * 1000) {
    return reading.fail("--scale: " + quotedForMessage(value) +
                        " is not a whole factor from 1 to " +
                        std::to_string(PictureScale::maxFactor));
  }
  reading.options.scale.factor = static_cast<int>(*thousandths / 1000);
}

// Takes a value it does not use, because every reader must fit the function pointer in OptionRow.
void readSquarePixels(Reading& reading, std::string_view) {
  reading.options.scale.squarePixels = true;
}

void readMovieSpeed(Reading& reading, std::string_view value) {
  reading.movieOption = option::movieSpeed;
  const auto thousandths = parseThousandths(value);
  // Unlike the frame rate and the scale, the speed may be a fraction, so it stays in thousandths:
  // "0.5" is kept as 500.
  if (!thousandths || *thousandths < MovieTiming::minSpeedThousandths ||
      *thousandths > MovieTiming::maxSpeedThousandths) {
    return reading.fail("--movie-speed: " + quotedForMessage(value) + " is not a speed from " +
                        thousandthsText(MovieTiming::minSpeedThousandths) + " to " +
                        thousandthsText(MovieTiming::maxSpeedThousandths) +
                        " with at most three digits after the point");
  }
  reading.movieTiming.speedThousandths = *thousandths;
}

// The film, once every option is read: its options without --movie are an error, and so are a
// film whose first frame comes after the --until time (no frame of it could be taken) and one of
// more frames up to the --until time than a film may have.
void finishMovie(Reading& reading) {
  // Runs after the last argument, as --movie-from, --until and --movie may come in any order and
  // each can change the outcome.
  if (reading.movieFile) {
    const std::uint64_t stopNanos = reading.options.script.stopNanos;
    // Equal times are allowed: the film may start at the very moment at which the run stops.
    if (reading.movieTiming.fromNanos > stopNanos) {
      return reading.fail("--movie-from: " + scriptSecondsText(reading.movieTiming.fromNanos) +
                          " s is after --until " + scriptSecondsText(stopNanos) +
                          " s: no frame of the film would be taken");
    }
    // Counted up to the --until time, not to the moment at which the program may end by itself. At
    // the default 25 frames a second and speed 10 there is a frame every 0.4 s, so 3600 s make
    // about 9000; at 100 frames and speed 1 there would be about 360000, over the limit of 100000.
    const std::uint64_t frames = reading.movieTiming.framesUntil(stopNanos);
    if (frames > MovieTiming::maxFrames) {
      return reading.fail("--movie: " + std::to_string(frames) +
                          " frames fall between --movie-from and --until; a film has at most " +
                          std::to_string(MovieTiming::maxFrames));
    }
    // The format is worked out again from the absolute path, whose file name and ending are those
    // that readMovie accepted.
    reading.options.movie =
        MovieRequest{*reading.movieFile, *movieFormatOf(*reading.movieFile), reading.movieTiming};
  } else if (!reading.movieOption.empty()) {
    // Names the last film option given: "--movie-fps 25 --movie-from 1" without a film reports
    // --movie-from.
    reading.fail(std::string(reading.movieOption) + " needs --movie FILE");
  }
}

void readNoGraphics(Reading& reading, std::string_view) {
  reading.options.script.graphics = false;
}

void readHelp(Reading& reading, std::string_view) {
  reading.options.help = true;
}

// One line of the option table: an option, how --help shows it, and how its value is read. An
// option with two forms of value has a line for each, with the same reader.
struct OptionRow {
  std::string_view name;
  // Also decides the parsing: parseSimOptions hands the next argument to the reader only if this
  // is not empty, so a row for an option with a value must fill it in.
  std::string_view value = {};  // its value as --help names it; empty when it takes none
  std::string_view help;        // lines of at most 78 characters less the indent of --help
  // Stores the value in the Reading or calls its fail; it returns nothing, as the parse loop looks
  // at Reading::error.
  void (*read)(Reading&, std::string_view value);
  std::string_view alias = {};
};

// The order of the rows is their order in the usage text. A new option needs a name, a reader and
// a row here, and a line in simCommandLine if it is to be written back.
constexpr OptionRow optionRows[] = {
    {.name = option::dir,
     .value = "DIR",
     .help = "working directory of the run: pluvaro.cfg is read and written there\n"
             "(default: the current directory)",
     .read = readDir},
    {.name = option::start,
     .value = "HH:MM:SS[.cc]",
     .help = "time of day at which the program starts (default 12:00:00)",
     .read = readStart},
    {.name = option::cost,
     .value = "N",
     .help = "virtual microseconds that each key poll and each clock reading takes,\n"
             "0.001 to 86400000000 with at most three digits after the point\n"
             "(default 1000)",
     .read = readCost},
    {.name = option::cost,
     .value = "T=N",
     .help = "from virtual time T on, each key poll and clock reading takes N\n"
             "microseconds (repeatable): the first advance made at or after T already\n"
             "takes N, as after a change of speed in the window",
     .read = readCost},
    {.name = option::jump,
     .value = "T=S",
     .help = "the virtual clock jumps S seconds forward at the step boundary right after\n"
             "the advance that reaches T, before the timer event is checked there\n"
             "(repeatable), as the window's clock does when its machine falls behind",
     .read = readJump},
    {.name = option::key,
     .value = "T=NAME",
     .help = "key NAME typed at virtual time T (repeatable). NAME is F1 ... F12, Esc,\n"
             "Enter, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,\n"
             "Del, Space, one printable ASCII character standing for itself, #N for the\n"
             "character of code page 437 code N (1 to 255), or #0:N for the key without\n"
             "a character of scan code N (0 to 255)",
     .read = readKey},
    {.name = option::type,
     .value = "T=TEXT",
     .help = "each character of TEXT (printable ASCII) typed, in order, at time T\n"
             "(repeatable)",
     .read = readType},
    {.name = option::shot,
     .value = "T=FILE.png",
     .help = "the screen at time T as a palette PNG (repeatable); T may be \"end\" for the\n"
             "screen as the run ends. FILE is relative to the directory pluvaro-sim was\n"
             "started in, not to --dir",
     .read = readShot},
    {.name = option::movie,
     .value = "FILE",
     .help = "a film of the run, written when it has ended: FILE.gif (the exact colours),\n"
             "FILE.webm (VP9, lossless) or FILE.mp4 (H.264, each pixel doubled). Its\n"
             "frames are the screen as --shot takes it, at fixed moments; all have the\n"
             "size of the largest screen in the film, a smaller screen enlarged by a\n"
             "whole factor and centred. At most 100000 frames. FILE is relative to the\n"
             "directory pluvaro-sim was started in",
     .read = readMovie},
    {.name = option::movieFrom,
     .value = "T",
     .help = "the film's first frame at time T (default 0), at most the --until time;\n"
             "its last is the run's end",
     .read = readMovieFrom},
    {.name = option::movieFps,
     .value = "N",
     .help = "frames a second of film, 1 to 100 (default 25)",
     .read = readMovieFps},
    {.name = option::movieSpeed,
     .value = "X",
     .help = "the film runs X times as fast as the virtual time, 0.001 to 1000 (default\n"
             "10): a frame every X / N seconds of virtual time",
     .read = readMovieSpeed},
    {.name = option::scale,
     .value = "N",
     .help = "the screenshots and the film's frames enlarged N times, each pixel N x N,\n"
             "N from 1 to 6 (default 1), for viewers that show a small picture small",
     .read = readScale},
    {.name = option::squarePixels,
     .help = "in the modes whose pixels are not square on a 4:3 monitor (320 x 200,\n"
             "640 x 350, text...), rows or columns repeated so that each pixel is square:\n"
             "the picture has its 4:3 shape in a viewer that ignores the pixel aspect",
     .read = readSquarePixels},
    {.name = option::until,
     .value = "T",
     .help = "stop the run at time T (default 3600)",
     .read = readUntil},
    {.name = option::noGraphics,
     .help = "the display refuses every graphics mode",
     .read = readNoGraphics},
    {.name = option::help,
     .help = "show this text (--version alone: the version)",
     .read = readHelp,
     .alias = "-h"},
};

const OptionRow* rowNamed(std::string_view name) {
  // Returns the first match, so of the two rows for --cost-us only the first is ever used for
  // parsing. That works because both have the same reader and both take a value. The pointer stays
  // valid, as the table is static.
  for (const OptionRow& row : optionRows) {
    // Without the test for an empty alias, an empty argument would match the first row that has
    // none, which is --dir.
    if (name == row.name || (!row.alias.empty() && name == row.alias)) return &row;
  }
  return nullptr;
}

// The options part of --help: each option with its value, its description beside it from the
// column `textColumn` on, or below it when the option is too wide to leave a gap of two.
std::string optionLines() {
  constexpr std::size_t indent = 2, textColumn = 22;
  std::string lines;
  for (const OptionRow& row : optionRows) {
    std::string usage = std::string(indent, ' ') + std::string(row.name);
    if (!row.value.empty()) usage += ' ' + std::string(row.value);
    // "  --dir DIR" has 11 characters and is padded to 22, with its description beside it. "
    // --start HH:MM:SS[.cc]" has 23, so its description starts on the next line, in the same
    // column.
    if (usage.size() + 2 <= textColumn) {
      usage.resize(textColumn, ' ');
    } else {
      usage += '\n' + std::string(textColumn, ' ');
    }
    lines += usage;
    // Each line break inside a description is followed by 22 spaces to keep the column. A
    // description should therefore not end with a break, or those spaces would stand on a line of
    // their own.
    for (const char c : row.help) {
      lines += c;
      if (c == '\n') lines.append(textColumn, ' ');
    }
    lines += '\n';
  }
  return lines;
}

// Takes a copy, so the caller's script keeps its order, or a moved list where the caller needs it
// no longer. The sort is stable because events with equal times follow the order given.
template <class Timed>
std::vector<Timed> sortedByTime(std::vector<Timed> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Timed& a, const Timed& b) { return a.atNanos < b.atNanos; });
  return items;
}

// The same range of characters that readType accepts, so whatever addKeys joins into a --type can
// be read again.
bool typedAsText(KeyText key) {
  return key.isCharacter() && key[0] >= ' ' && key[0] <= '~';
}

// The reverse of splitTimed: 1,500,000,000 and "a" give "1.5=a". The text of the time holds no
// "=", so the first one is always the separator.
std::string timed(std::uint64_t atNanos, std::string_view value) {
  return scriptSecondsText(atNanos) + "=" + std::string(value);
}

// An argument of the command line with the moment it concerns, to list the events in time order.
struct TimedArgument {
  // Needed only for sorting; simCommandLine drops it when it moves the argument out.
  std::uint64_t atNanos = 0;
  SimArgument argument;
};

// The keys (in time order) as --key options, runs of printable characters at one moment as one
// --type.
void addKeys(const std::vector<TimedKey>& keys, std::vector<TimedArgument>& events) {
  // The list must be sorted already, since only neighbouring keys are joined. "a", "b" and Enter
  // at 2 s become "--type 2=ab" and then a --key for Enter, in the order typed.
  for (std::size_t i = 0; i < keys.size();) {
    const std::uint64_t at = keys[i].atNanos;
    std::string typed;
    std::size_t next = i;
    while (next < keys.size() && keys[next].atNanos == at && typedAsText(keys[next].key)) {
      typed += static_cast<char>(keys[next].key[0]);
      ++next;
    }
    // A run of one character, or none because the key is not printable, is written as --key.
    // Either way the loop moves on by at least one key.
    if (typed.size() > 1) {
      events.push_back({at, {option::type, timed(at, typed)}});
      i = next;
    } else {
      events.push_back({at, {option::key, timed(at, keyName(keys[i].key))}});
      ++i;
    }
  }
}

}  // namespace

// Returns either the complete options or the first error, never both.
Result<SimOptions> parseSimOptions(const std::vector<std::string_view>& args) {
  Reading reading;
  // The body advances `next`, by one for the option and by one more for its value. The loop ends
  // at the first error, but not at --help, so a mistake after --help is still reported.
  for (std::size_t next = 0; next < args.size() && reading.error.empty();) {
    const std::string_view name = args[next++];
    const OptionRow* row = rowNamed(name);
    if (row == nullptr) {
      reading.fail("unknown argument " + quotedForMessage(name));
    } else if (row->value.empty()) {
      row->read(reading, {});
    } else if (next == args.size()) {
      reading.fail(std::string(name) + " needs a value");
    } else {
      // The next argument is taken as the value whatever it looks like: "--dir --start" names a
      // directory called "--start".
      row->read(reading, args[next++]);
    }
  }
  // Skipped after an error, since the options may then be incomplete.
  if (reading.error.empty()) finishMovie(reading);
  if (!reading.error.empty()) return Failure{std::move(reading.error)};
  // The move has to be spelled out, as returning a member of a local variable would copy it.
  return std::move(reading.options);
}

std::string simUsage() {
  // The option list and the capacity of the key queue are inserted when the text is built, so they
  // follow the table and the constant; the other numbers in the text are typed by hand and have to
  // be changed with the code.
  return R"(Usage: pluvaro-sim [options]
Runs Pluvaro on a simulated PC whose time is virtual: every key poll and every clock reading
takes a fixed number of virtual microseconds, keys are typed and screenshots are taken at given
virtual times, and nothing waits in real time. Every run with the same options is the same.

Options:
)" + optionLines() +
         R"(
T is a decimal number of seconds from the start of the run, with at most nine digits after the
point (whole nanoseconds; the clocks the program reads show whole microseconds). Keys,
screenshots, cost changes and jumps with equal times follow the order given.
Like the PC's keyboard buffer, the key queue holds )" +
         std::to_string(KeyQueue::capacity) + R"( keys; a key typed while it is full is lost.

At each advance of the virtual time, the cost changes due by the time it starts from take effect
first, then the advance is made, the keys due by the new time are typed, then the screenshots
due by then are written and the film's frames due by then are taken, then the run stops if the
--until time is reached. Screenshots whose time is not reached are not written, and a warning on
standard error names each; so is a film none of whose frames was reached. While a film is made
and standard error is a terminal, a line there shows its progress. The film's frames are kept
until the run ends in an unnamed temporary file in TMPDIR (else /tmp).

Every screenshot and the film is written whole: to a hidden temporary file beside its name,
renamed over the name when complete, so that a file of that name stays as it was until then and
when the writing fails. Before the run, each name is checked: its folder must take a file, and
the name must not be a directory, a named pipe or a device. SIGINT, SIGTERM or SIGHUP ends the
run, or the film's writing, at once (not in the Windows build): nothing more is written.

Exit status: the program's own (0 after Esc or the video message; an error report on standard
error otherwise); 0 when the run is stopped by --until; 1 when a screenshot or the film cannot
be written; 2 for wrong arguments (one line on standard error says which), a film this machine
cannot write, a screenshot or film whose name fails the check, a TMPDIR that takes no file or a
--dir that cannot be entered; 128 + the signal's number (130 for SIGINT, 143 for SIGTERM) after
a stop by a signal.
)";
}

// Splits the arguments into three groups: the setup, the timed events, and what is written at
// given times or ends the run. The help flag is not written.
SimCommandLine simCommandLine(const SimOptions& options) {
  const SimScript& script = options.script;
  SimCommandLine line;
  if (!options.dir.empty()) line.setup.push_back({option::dir, options.dir.string()});
  // Written to the hundredth of a second below, which is as fine as --start can be read, so a
  // start time that came from the command line loses nothing.
  line.setup.push_back({option::start, timeOfDayText(script.startOfDayMicros)});
  line.setup.push_back({option::cost, scriptCostText(script.costNanos)});
  if (!script.graphics) line.setup.push_back({option::noGraphics, {}});

  std::vector<TimedArgument> events;
  // Sorted before the call because addKeys joins neighbours; the cost changes and jumps can wait
  // for the sort below.
  addKeys(sortedByTime(script.events.keys), events);
  for (const CostChange& change : script.events.costChanges) {
    events.push_back(
        {change.atNanos, {option::cost, timed(change.atNanos, scriptCostText(change.costNanos))}});
  }
  for (const ClockJump& jump : script.events.jumps) {
    events.push_back(
        {jump.atNanos, {option::jump, timed(jump.atNanos, scriptSecondsText(jump.byNanos))}});
  }
  // At equal times the stable sort leaves keys first, then cost changes, then jumps, as they were
  // added. Reading the arguments back puts each kind in its own list, so only the order within a
  // kind has to survive.
  for (TimedArgument& event : sortedByTime(std::move(events)))
    line.events.push_back(std::move(event.argument));

  for (const ScheduledShot& shot : sortedByTime(script.shots))
    line.ending.push_back({option::shot, timed(shot.atNanos, shot.file.string())});
  for (const std::filesystem::path& file : options.endShots)
    line.ending.push_back({option::shot, "end=" + file.string()});
  // All three timing values are written even when they are the defaults, so the film does not
  // depend on what the defaults are.
  if (options.movie) {
    const MovieTiming& timing = options.movie->timing;
    line.ending.push_back({option::movie, options.movie->file.string()});
    line.ending.push_back({option::movieFrom, scriptSecondsText(timing.fromNanos)});
    line.ending.push_back({option::movieFps, std::to_string(timing.framesPerSecond)});
    line.ending.push_back({option::movieSpeed, thousandthsText(timing.speedThousandths)});
  }
  if (options.scale.factor != 1)
    line.ending.push_back({option::scale, std::to_string(options.scale.factor)});
  if (options.scale.squarePixels) line.ending.push_back({option::squarePixels, {}});
  // Always written, so the end of the run is explicit even when --until was not given.
  line.ending.push_back({option::until, scriptSecondsText(script.stopNanos)});
  return line;
}

}  // namespace pluvaro
