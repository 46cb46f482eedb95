#pragma once
// Whether pluvaro.cfg came out of a run sound: never shorter, its gap bytes and its tail as they
// were, and every record either as it was at start-up or holding a value the settings form
// accepts, or the value the program had read from it.
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace pluvaro::testing {

// `before`: the file's bytes before the run (nothing: there was none); `after`: after it.
::testing::AssertionResult configStaysSound(const std::optional<std::string>& before,
                                            const std::string& after);

}  // namespace pluvaro::testing
