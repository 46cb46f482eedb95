#pragma once
// A fuzzer's input read as a command line: its bytes split at the NUL bytes into arguments, as
// a program receives them (an argument can hold no NUL).
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace pluvaro::fuzz {

// The arguments of `input`: none for no bytes at all, else one more than it has NULs (an empty
// one between two of them, or after the last).
inline std::vector<std::string_view> argumentsAtNuls(std::string_view input) {
  std::vector<std::string_view> arguments;
  if (input.empty()) return arguments;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    arguments.push_back(input.substr(start, std::min(end, input.size()) - start));
    if (end == std::string_view::npos) return arguments;
    start = end + 1;
  }
}

}  // namespace pluvaro::fuzz
