#pragma once
// The command line of the programs that show Pluvaro to a user on the desktop: pluvaro (the window,
// or the terminal) and pluvaro.exe. Both take the folder of pluvaro.cfg as "--dir DIR" or
// "--dir=DIR", and --help and --version alone; pluvaro also takes how it shows the pictures.
// Plain functions, so that every form is tested on any system.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/shared/pacing/begin_choice.hpp"
#include "platform/shared/pacing/pc_speed.hpp"
#include "services/result.hpp"

namespace pluvaro {

// arguments[i] as the option `name` with a value, written "NAME VALUE" (then `i` moves on to the
// value) or "NAME=VALUE". Nothing when arguments[i] is not that option; an empty value when it
// has none (the last argument) or an empty one.
std::optional<std::string_view> optionValue(std::span<const std::string_view> arguments,
                                            std::size_t& i, std::string_view name);

// --begin's value (parseBeginChoice), or the line that says why it is none.
Result<BeginChoice> beginOptionValue(std::string_view value);

// The option of the folder of pluvaro.cfg, which the hosts enter before the program starts.
inline constexpr std::string_view dirOption = "--dir";

struct PluvaroOptions {
  enum class Run { Program, Help, Version };
  Run run = Run::Program;
  std::string folder;       // --dir as it was written; empty: the current directory
  bool fullscreen = false;  // --fullscreen: the window starts full screen
  bool terminal = false;    // --terminal: the terminal, even with a graphical display
  PcSpeed speed;            // --speed, a rung of the ladder (PcSpeed::parse)
  BeginChoice begin;        // --begin (parseBeginChoice)
  friend bool operator==(const PluvaroOptions&, const PluvaroOptions&) = default;
};

// pluvaro's options, in any order, each at most once; --help (or -h) and --version only alone.
// Fails with a line that names the argument and what is wrong with it.
Result<PluvaroOptions> parsePluvaroOptions(std::span<const std::string_view> arguments);

}  // namespace pluvaro
