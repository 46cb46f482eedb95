#pragma once
// How every service reports a failure: it returns an ErrorCode (or a Checked<T> carrying one)
// and stores nothing. The caller passes the code to Machine::check, which hands it to the error
// trap in force; the trap decides what follows, and the caller carries on with its next step.
#include <cstdint>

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

// A value computed by a service, or the reason why there is none.
template <class T>
struct [[nodiscard]] Checked {
  T value{};
  ErrorCode error = ErrorCode::None;

  bool failed() const { return error != ErrorCode::None; }
  static Checked failure(ErrorCode code) { return Checked{T{}, code}; }
};

}  // namespace pluvaro
