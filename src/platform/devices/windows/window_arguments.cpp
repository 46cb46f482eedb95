/*
 * Answers a lone "/?" with a help run and leaves every other command line to parsePluvaroOptions,
 * refusing its result when `terminal` is set.
 */
#include "platform/devices/windows/window_arguments.hpp"

namespace pluvaro {

Result<PluvaroOptions> parseWindowArguments(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1 && arguments[0] == "/?") {
    PluvaroOptions help;
    help.run = PluvaroOptions::Run::Help;
    return help;
  }
  Result<PluvaroOptions> options = parsePluvaroOptions(arguments);
  if (options && options->terminal) return Failure{"unexpected argument --terminal"};
  return options;
}

}  // namespace pluvaro
