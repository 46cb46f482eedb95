// The command line that Windows gives a screen saver (.scr), over arbitrary bytes split at their
// NUL bytes into arguments. What reads is a run with the window it needs (a preview always has
// its parent, a full-screen run none), reads the same with the letter in the other case, and
// written back in each of the forms Windows and the saver tools use reads as the same run.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_arguments.hpp"
#include "platform/devices/windows/scr_arguments.hpp"
#include "services/message_text.hpp"

namespace {

using namespace pluvaro;
using Run = ScrArguments::Run;

[[noreturn]] void fault(const char* what, std::string_view input) {
  std::fprintf(stderr, "scr_arguments_fuzz: %s (input %s)\n", what,
               quotedForMessage(input).c_str());
  std::abort();
}

std::optional<ScrArguments> parsed(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return parseScrArguments(views);
}

// `run` in the forms its command line takes: "/s" and "-S"; "/p N", "/p:N" and "-P N"; "/c"
// (or "/c N", "/c:N" and "-C N" with an owner).
std::vector<std::vector<std::string>> formsOf(const ScrArguments& run) {
  const std::string window = std::to_string(run.window);
  switch (run.run) {
    case Run::FullScreen:
      return {{"/s"}, {"-S"}};
    case Run::Preview:
      return {{"/p", window}, {"/p:" + window}, {"-P", window}};
    case Run::Settings:
      if (run.window == 0) return {{"/c"}, {"-C"}};
      return {{"/c", window}, {"/c:" + window}, {"-C", window}};
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> arguments = fuzz::argumentsAtNuls(input);
  const std::optional<ScrArguments> run = parseScrArguments(arguments);
  if (!run) return 0;
  if (arguments.size() > 2) fault("more than two arguments read", input);
  if ((run->run == Run::Preview && run->window == 0) ||
      (run->run == Run::FullScreen && run->window != 0)) {
    fault("a run without the window it needs, or with one it has no use for", input);
  }
  if (!arguments.empty()) {
    std::vector<std::string> otherCase(arguments.begin(), arguments.end());
    const auto letter = static_cast<unsigned char>(otherCase[0][1]);
    otherCase[0][1] =
        static_cast<char>(std::islower(letter) ? std::toupper(letter) : std::tolower(letter));
    if (parsed(otherCase) != run) fault("the letter's case changes the run", input);
  }
  for (const std::vector<std::string>& form : formsOf(*run)) {
    if (parsed(form) != run) fault("a written form reads as another run", input);
  }
  return 0;
}
