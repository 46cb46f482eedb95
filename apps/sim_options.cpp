/*
 * Turns the argument list of pluvaro-sim into a filled SimOptions or one error message, and
 * supplies the help text. A single pass takes each option name, fetches its value where it has
 * one, and stores the converted result, with times and costs held in nanoseconds. The first
 * failure ends the pass, and its message travels back beside whatever options were filled in by
 * then, so a caller has to look at the error before using them.
 */
#include "sim_options.hpp"

#include <optional>
#include <system_error>

#include "platform/sim/script_values.hpp"

namespace pluvaro {
namespace {

// Splits "T=VALUE" at its first "=".
bool splitTimed(std::string_view text, std::string_view& time, std::string_view& value) {
  // Later equals signs stay in the value: "3=a=b.png" gives the time "3" and the file "a=b.png",
  // and "5==" names the key "=". Both results are views into `text`, and they are left untouched
  // when there is no equals sign.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  time = text.substr(0, equals);
  value = text.substr(equals + 1);
  return true;
}

// Good for one run: the position only moves forward, and run() moves the result out. A non-empty
// error doubles as the stop flag, so the helpers report through fail() and return nothing, and
// their callers just leave.
class Parser {
 public:
  explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

  SimOptionsParse run() {
    while (next_ < args_.size() && result_.error.empty()) option(args_[next_++]);
    return std::move(result_);
  }

 private:
  // Keeps the first message, so a later, more general complaint cannot replace the one that names
  // the cause.
  void fail(std::string message) {
    if (result_.error.empty()) result_.error = std::move(message);
  }

  // run() has already stepped past the option's name, so `next_` is at its value. That argument is
  // taken whatever it looks like, even if it starts with dashes.
  std::optional<std::string_view> valueOf(std::string_view option) {
    if (next_ == args_.size()) {
      fail(std::string(option) + " needs a value");
      return std::nullopt;
    }
    return args_[next_++];
  }

  // Reports the error itself, under the option's name, so a caller that gets nothing adds no
  // message of its own.
  std::optional<std::uint64_t> secondsOf(std::string_view option, std::string_view text) {
    auto nanos = parseScriptSeconds(text);
    if (!nanos) {
      fail(std::string(option) + ": \"" + std::string(text) +
           "\" is not a time in seconds (a decimal number from 0 to 1000000000 with at most "
           "nine digits after the point)");
    }
    return nanos;
  }

  std::optional<std::uint64_t> costOf(std::string_view text) {
    auto nanos = parseScriptCost(text);
    if (!nanos) {
      fail("--cost-us: \"" + std::string(text) +
           "\" is not a number of microseconds from 0.001 to 86400000000 with at most three "
           "digits after the point");
    }
    return nanos;
  }

  // Options with a single value overwrite it when repeated, so the last one wins, while the timed
  // ones append to lists and keep the order of the command line. Names must match exactly; a form
  // such as --dir=DIR is an unknown argument.
  void option(std::string_view name) {
    SimOptions& o = result_.options;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a wrong argument later in the line still gives an error.
      o.help = true;
    } else if (name == "--no-graphics") {
      o.script.graphics = false;
    } else if (name == "--dir") {
      if (auto value = valueOf(name)) {
        // An empty path is how SimOptions says that no directory was given, so it cannot be
        // accepted as a value.
        if (value->empty()) return fail("--dir needs a directory");
        o.dir = std::filesystem::path(*value);
      }
    } else if (name == "--start") {
      if (auto value = valueOf(name)) {
        auto micros = parseTimeOfDay(*value);
        if (!micros) {
          return fail("--start: \"" + std::string(*value) +
                      "\" is not a time of day HH:MM:SS or HH:MM:SS.cc");
        }
        o.script.startOfDayMicros = *micros;
      }
    } else if (name == "--cost-us") {
      if (auto value = valueOf(name)) cost(*value);
    } else if (name == "--jump") {
      if (auto value = valueOf(name)) jump(*value);
    } else if (name == "--until") {
      if (auto value = valueOf(name)) {
        if (auto nanos = secondsOf(name, *value)) o.script.stopNanos = *nanos;
      }
    } else if (name == "--key") {
      if (auto value = valueOf(name)) key(*value);
    } else if (name == "--type") {
      if (auto value = valueOf(name)) type(*value);
    } else if (name == "--shot") {
      if (auto value = valueOf(name)) shot(*value);
    } else {
      fail("unknown argument \"" + std::string(name) + "\"");
    }
  }

  // "N" sets the cost from the start, "T=N" changes it at time T.
  void cost(std::string_view argument) {
    // The equals sign alone tells the two forms apart. "500" sets the starting cost to 500000 ns,
    // while "2=500" adds a change to that cost at 2000000000 ns. A change is stored only if both
    // halves convert.
    std::string_view time, value;
    if (!splitTimed(argument, time, value)) {
      if (const auto nanos = costOf(argument)) result_.options.script.costNanos = *nanos;
      return;
    }
    const auto at = secondsOf("--cost-us", time);
    if (!at) return;
    if (const auto nanos = costOf(value))
      result_.options.script.costChanges.push_back({*at, *nanos});
  }

  void jump(std::string_view argument) {
    std::string_view time, by;
    if (!splitTimed(argument, time, by)) return fail("--jump needs T=SECONDS");
    const auto at = secondsOf("--jump", time);
    if (!at) return;
    // The length goes through the same conversion as a time, so it has the same range and is
    // reported in the same words when wrong.
    if (const auto nanos = secondsOf("--jump", by))
      result_.options.script.jumps.push_back({*at, *nanos});
  }

  void key(std::string_view argument) {
    std::string_view time, name;
    if (!splitTimed(argument, time, name)) return fail("--key needs T=NAME");
    const auto nanos = secondsOf("--key", time);
    if (!nanos) return;
    const auto key = keyNamed(name);
    if (!key) return fail("--key: unknown key name \"" + std::string(name) + "\"");
    // --key and --type fill the same list, which is what keeps keys of equal time in the order
    // given across both options.
    result_.options.script.keys.push_back({*nanos, *key});
  }

  void type(std::string_view argument) {
    std::string_view time, text;
    if (!splitTimed(argument, time, text)) return fail("--type needs T=TEXT");
    const auto nanos = secondsOf("--type", time);
    if (!nanos) return;
    for (char c : text) {
      // Where char is signed, bytes above 127 are negative and fail the first comparison; where it
      // is unsigned, they fail the second.
      if (c < ' ' || c > '~') return fail("--type: TEXT may hold printable ASCII characters only");
      // Each character gets the same time, so only its place in the list keeps the text in order.
      // An empty TEXT adds no keys and is not an error.
      result_.options.script.keys.push_back(
          {*nanos, KeyText::character(static_cast<std::uint8_t>(c))});
    }
  }

  void shot(std::string_view argument) {
    std::string_view time, file;
    if (!splitTimed(argument, time, file) || file.empty()) return fail("--shot needs T=FILE.png");
    std::error_code error;
    // Resolving works on the name alone: the file need not exist yet, and a directory that is
    // missing does not show up here.
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(file), error);
    if (error)
      return fail("--shot: cannot resolve \"" + std::string(file) + "\": " + error.message());
    // "end" has to be caught before the conversion to seconds, which would reject it. These shots
    // go to a list of their own because they have no time to be sorted by.
    if (time == "end") {
      result_.options.endShots.push_back(std::move(path));
    } else if (const auto nanos = secondsOf("--shot", time)) {
      result_.options.script.shots.push_back({*nanos, std::move(path)});
    }
  }

  // A reference, not a copy: the caller's vector has to outlive the parser, as it does in
  // parseSimOptions, where the parser is gone by the end of the statement.
  const std::vector<std::string_view>& args_;
  // Index of the first argument not yet consumed, either as an option or as a value.
  std::size_t next_ = 0;
  SimOptionsParse result_;
};

}  // namespace

SimOptionsParse parseSimOptions(const std::vector<std::string_view>& args) {
  return Parser(args).run();
}

std::string simUsage() {
  // The raw text is broken once to insert the queue's capacity from its constant, so the help
  // follows a change there. Within either part, a closing parenthesis directly followed by a
  // double quote would end the literal.
  return R"(Usage: pluvaro-sim [options]
Runs Pluvaro on a simulated PC whose time is virtual: every key poll and every clock reading
takes a fixed number of virtual microseconds, keys are typed and screenshots are taken at given
virtual times, and nothing waits in real time. Every run with the same options is the same.

Options:
  --dir DIR           working directory of the run: pluvaro.cfg is read and written there
                      (default: the current directory)
  --start HH:MM:SS[.cc]
                      time of day at which the program starts (default 12:00:00)
  --cost-us N         virtual microseconds that each key poll and each clock reading takes,
                      0.001 to 86400000000 with at most three digits after the point
                      (default 1000)
  --cost-us T=N       from virtual time T on, each key poll and clock reading takes N
                      microseconds (repeatable): the first advance made at or after T already
                      takes N, as after a change of speed in the window
  --jump T=S          the virtual clock jumps S seconds forward at the step boundary right after
                      the advance that reaches T, before the timer event is checked there
                      (repeatable), as the window's clock does when its machine falls behind
  --key T=NAME        key NAME typed at virtual time T (repeatable). NAME is F1 ... F12, Esc,
                      Enter, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
                      Del, Space, one printable ASCII character standing for itself, #N for the
                      character of code page 437 code N (1 to 255), or #0:N for the key without
                      a character of scan code N (0 to 255)
  --type T=TEXT       each character of TEXT (printable ASCII) typed, in order, at time T
                      (repeatable)
  --shot T=FILE.png   the screen at time T as a palette PNG (repeatable); T may be "end" for the
                      screen as the run ends. FILE is relative to the directory pluvaro-sim was
                      started in, not to --dir
  --until T           stop the run at time T (default 3600)
  --no-graphics       the display refuses every graphics mode
  --help              show this text

T is a decimal number of seconds from the start of the run, with at most nine digits after the
point (whole nanoseconds; the clocks the program reads show whole microseconds). Keys,
screenshots, cost changes and jumps with equal times follow the order given.
Like the PC's keyboard buffer, the key queue holds )" +
         std::to_string(KeyQueue::capacity) + R"( keys; a key typed while it is full is lost.

At each advance of the virtual time, the cost changes due by the time it starts from take effect
first, then the advance is made, the keys due by the new time are typed, then the screenshots
due by then are written, then the run stops if the --until time is reached. Screenshots whose
time is not reached are not written, and a warning on standard error names each.

Exit status: the program's own (0 after Esc or the video message; an error report on standard
error otherwise); 0 when the run is stopped by --until; 1 when a screenshot cannot be written;
2 for wrong arguments (one line on standard error says which) or a --dir that cannot be
entered.
)";
}

}  // namespace pluvaro
