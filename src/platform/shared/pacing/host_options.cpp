/*
 * Turns a command line into a `PluvaroOptions`, or into a one-line failure at the first argument
 * that does not fit. The parser walks the arguments once and tries `optionValue` for each option
 * that takes a value; bare flags are compared whole. An empty value stands for a missing one, and
 * the callers turn it into their own message.
 */
#include "platform/shared/pacing/host_options.hpp"

#include "services/message_text.hpp"

namespace pluvaro {

std::optional<std::string_view> optionValue(std::span<const std::string_view> arguments,
                                            std::size_t& i, std::string_view name) {
  const std::string_view argument = arguments[i];
  if (argument == name) {
    if (i + 1 == arguments.size()) return std::string_view{};
    // The next argument is taken whatever it looks like: "--dir --terminal" gives the folder
    // "--terminal".
    return arguments[++i];
  }
  // The strict size test keeps the index in range, and the '=' test keeps "--directory" from
  // passing as "--dir". Only the first '=' divides: "--dir=a=b" gives "a=b".
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

Result<BeginChoice> beginOptionValue(std::string_view value) {
  if (value.empty()) return Failure{"--begin needs a value"};
  if (const std::optional<BeginChoice> choice = parseBeginChoice(value)) return *choice;
  return Failure{"not a picture to begin at: " + quotedForMessage(value) + " (" +
                 std::string(beginChoices) + ")"};
}

Result<PluvaroOptions> parsePluvaroOptions(std::span<const std::string_view> arguments) {
  using Run = PluvaroOptions::Run;
  PluvaroOptions options;
  // Kept apart from `options`, where a given value equal to the default would look like none.
  bool dirGiven = false, speedGiven = false, beginGiven = false;
  // `optionValue` moves `i` only on a match, so "--dir x --terminal" is visited at 0 and 2.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool help = argument == "--help" || argument == "-h";
    if (help || argument == "--version") {
      // Counts the whole line, so "--terminal --help" fails too.
      if (arguments.size() > 1) return Failure{std::string(argument) + " takes no other arguments"};
      options.run = help ? Run::Help : Run::Version;
    } else if (const std::optional<std::string_view> folder =
                   optionValue(arguments, i, dirOption)) {
      if (folder->empty()) return Failure{"--dir needs a folder"};
      if (dirGiven) return Failure{"--dir is given twice"};
      dirGiven = true;
      options.folder = *folder;
    } else if (const std::optional<std::string_view> speed = optionValue(arguments, i, "--speed")) {
      if (speed->empty()) return Failure{"--speed needs a value"};
      if (speedGiven) return Failure{"--speed is given twice"};
      speedGiven = true;
      const std::optional<PcSpeed> rung = PcSpeed::parse(*speed);
      if (!rung) {
        return Failure{"not a speed: " + quotedForMessage(*speed) + " (" +
                       std::string(pcSpeedChoices) + ")"};
      }
      options.speed = *rung;
    } else if (const std::optional<std::string_view> begin = optionValue(arguments, i, "--begin")) {
      // Checked before the repeat, so a bad second value is reported as bad, not as given twice.
      const Result<BeginChoice> choice = beginOptionValue(*begin);
      if (!choice) return Failure{choice.error()};
      if (beginGiven) return Failure{"--begin is given twice"};
      beginGiven = true;
      options.begin = *choice;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--terminal") {
      options.terminal = true;
    } else {
      return Failure{"unexpected argument " + escapedForMessage(argument)};
    }
  }
  return options;
}

}  // namespace pluvaro
