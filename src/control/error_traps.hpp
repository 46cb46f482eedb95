#pragma once
#include "control/program.hpp"

namespace pluvaro {

// What the WriteDefaults and VideoMessage traps do for this program.
class ProgramTrapActions final : public TrapActions {
 public:
  explicit ProgramTrapActions(Program& program) : program_(program) {}
  void writeDefaultSettings() override;
  [[noreturn]] void showVideoMessage() override;

 private:
  Program& program_;
};

}  // namespace pluvaro
