#pragma once
// How every service reports a failure: it returns an ErrorCode (or a Checked carrying one and
// what the service can say about it) and stores nothing. The caller passes it to Machine::check
// (or Machine::step), which hands it to the error trap in force; the trap decides what follows,
// and the caller carries on with its next step.
#include <cstdint>
#include <string>
#include <utility>

namespace pluvaro {

enum class [[nodiscard]] ErrorCode : std::uint8_t{
    None = 0,
    IllegalFunctionCall = 5,  // an argument the service refuses
    Overflow = 6,             // a number that does not fit where it is to be stored
    DivisionByZero = 11,
    TypeMismatch = 13,   // a misplaced type mark in a number text
    BadFileNumber = 52,  // a file operation on a file that is not open
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccessError = 75,
};

// Short English name of a failure, for the error report on standard error.
const char* errorCodeText(ErrorCode code);

// A value computed by a service, or the reason why there is none: the failure's code and, where
// the service can say more (for a file: which one, and why), its detail for the error report.
template <class T = void>
struct [[nodiscard]] Checked {
  Checked() = default;
  // A computed value converts to its success.
  Checked(T computed) : value(std::move(computed)) {}  // NOLINT(google-explicit-constructor)
  Checked(T computed, ErrorCode code, std::string explanation = {})
      : value(std::move(computed)), error(code), detail(std::move(explanation)) {}

  T value{};
  ErrorCode error = ErrorCode::None;
  std::string detail;

  bool failed() const { return error != ErrorCode::None; }
  static Checked failure(ErrorCode code, std::string detail = {}) {
    return Checked{T{}, code, std::move(detail)};
  }
};

// The outcome of an operation that computes nothing.
template <>
struct [[nodiscard]] Checked<void> {
  Checked() = default;
  Checked(ErrorCode code, std::string explanation) : error(code), detail(std::move(explanation)) {}

  ErrorCode error = ErrorCode::None;
  std::string detail;

  bool failed() const { return error != ErrorCode::None; }
  static Checked failure(ErrorCode code, std::string detail = {}) {
    return Checked{code, std::move(detail)};
  }
};

}  // namespace pluvaro
