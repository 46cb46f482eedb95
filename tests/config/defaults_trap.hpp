#pragma once
// The trap that writes the default file, as the start-up has it in force, counting how often it
// was taken up.
#include <stdexcept>

#include "config/config_file.hpp"
#include "services/error_trap.hpp"

namespace pluvaro::testing {

class DefaultsTrap final : public TrapActions {
 public:
  DefaultsTrap(Machine& machine, Configuration& config) : machine_(machine), config_(config) {
    machine_.trap.inForce = ErrorTrap::WriteDefaults;
    machine_.setTrapActions(this);
  }
  ~DefaultsTrap() { machine_.setTrapActions(nullptr); }
  DefaultsTrap(const DefaultsTrap&) = delete;
  DefaultsTrap& operator=(const DefaultsTrap&) = delete;
  void writeDefaultSettings() override {
    ++taken;
    pluvaro::writeDefaultSettings(machine_, config_);
  }
  [[noreturn]] void showVideoMessage() override {
    throw std::logic_error("no video message while the configuration is read");
  }

  int taken = 0;

 private:
  Machine& machine_;
  Configuration& config_;
};

}  // namespace pluvaro::testing
