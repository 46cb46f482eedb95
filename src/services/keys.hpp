#pragma once
// Key texts as the PC keyboard gives them: empty, one character (code page 437), or code 0
// followed by the scan code of a key without a character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pluvaro {

class KeyText {
 public:
  constexpr KeyText() = default;
  static constexpr KeyText character(std::uint8_t code) { return KeyText(1, code, 0); }
  static constexpr KeyText extended(std::uint8_t scanCode) { return KeyText(2, 0, scanCode); }

  constexpr bool empty() const { return length_ == 0; }
  constexpr std::size_t size() const { return length_; }
  constexpr std::uint8_t operator[](std::size_t i) const { return codes_[i]; }
  // The key text as a byte string, for the text operations of the logic.
  std::string_view text() const {
    return std::string_view(reinterpret_cast<const char*>(codes_.data()), length_);
  }
  constexpr bool isCharacter() const { return length_ == 1; }
  constexpr bool isExtended() const { return length_ == 2; }

  // As one 32-bit word (the padding is always 0), which the compiler forms from the four bytes
  // at once: the main loop's key tests are one compare each.
  friend constexpr bool operator==(const KeyText& a, const KeyText& b) {
    return a.word() == b.word();
  }

 private:
  constexpr KeyText(std::uint8_t length, std::uint8_t first, std::uint8_t second)
      : length_(length), codes_{first, second} {}
  constexpr std::uint32_t word() const {
    return length_ | std::uint32_t{codes_[0]} << 8 | std::uint32_t{codes_[1]} << 16 |
           std::uint32_t{padding_} << 24;
  }
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, 2> codes_{};
  // Pads the key text to four bytes: returned by value in one register, a three-byte key text
  // was assembled through the stack with stalled partial stores, several times a key poll's cost.
  std::uint8_t padding_ = 0;
};

namespace keys {
inline constexpr KeyText Backspace = KeyText::character(8);
inline constexpr KeyText Tab = KeyText::character(9);
inline constexpr KeyText Enter = KeyText::character(13);
inline constexpr KeyText Esc = KeyText::character(27);
inline constexpr KeyText F1 = KeyText::extended(59);
inline constexpr KeyText F2 = KeyText::extended(60);
inline constexpr KeyText F3 = KeyText::extended(61);
inline constexpr KeyText F4 = KeyText::extended(62);
inline constexpr KeyText F5 = KeyText::extended(63);
inline constexpr KeyText F6 = KeyText::extended(64);
inline constexpr KeyText F7 = KeyText::extended(65);
inline constexpr KeyText F8 = KeyText::extended(66);
inline constexpr KeyText F9 = KeyText::extended(67);
inline constexpr KeyText F10 = KeyText::extended(68);
inline constexpr KeyText F11 = KeyText::extended(133);
inline constexpr KeyText F12 = KeyText::extended(134);
inline constexpr KeyText Home = KeyText::extended(71);
inline constexpr KeyText Up = KeyText::extended(72);
inline constexpr KeyText PgUp = KeyText::extended(73);
inline constexpr KeyText Left = KeyText::extended(75);
inline constexpr KeyText Right = KeyText::extended(77);
inline constexpr KeyText End = KeyText::extended(79);
inline constexpr KeyText Down = KeyText::extended(80);
inline constexpr KeyText PgDn = KeyText::extended(81);
inline constexpr KeyText Ins = KeyText::extended(82);
inline constexpr KeyText Del = KeyText::extended(83);
}  // namespace keys

// Keys typed and not yet polled, oldest first. Like the PC's keyboard buffer it has a fixed
// capacity; a key typed into a full queue is dropped.
class KeyQueue {
 public:
  static constexpr std::size_t capacity = 64;

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  bool push(KeyText key) {
    if (count_ == capacity) return false;
    slots_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
  }
  KeyText pop() {
    if (count_ == 0) return {};
    KeyText key = slots_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<KeyText, capacity> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace pluvaro
