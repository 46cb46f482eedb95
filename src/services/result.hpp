#pragma once
// The result of a call that can fail: its value, or the message that says why there is none
// ("cannot open the X display (is DISPLAY set?)"). Every platform call that can fail gives one.
#include <string>
#include <utility>
#include <variant>

namespace pluvaro {

// Why a call failed, in words for the user.
struct Failure {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return held_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  // The value, or `fallback` when it failed.
  T valueOr(T fallback) const& { return ok() ? std::get<0>(held_) : std::move(fallback); }
  T valueOr(T fallback) && { return ok() ? std::move(std::get<0>(held_)) : std::move(fallback); }
  // Why it failed; empty when it did not.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(held_).message;
  }

 private:
  std::variant<T, Failure> held_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}  // NOLINT: implicit

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure_.message; }

 private:
  Failure failure_;
  bool failed_ = false;
};

}  // namespace pluvaro
