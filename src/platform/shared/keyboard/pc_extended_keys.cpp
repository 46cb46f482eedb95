/*
 * Turns a key and its held modifiers into key text by a single table lookup, the key's enum value
 * choosing the row and the modifiers the column.
 */
#include "platform/shared/keyboard/pc_extended_keys.hpp"

namespace pluvaro {
namespace {

struct ExtendedCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// In the order of NamedKey.
constexpr std::array<ExtendedCodes, 22> extendedCodes{{
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
}};
// Checks only the number of rows, not their order: Home is 12, so its row must stay the
// thirteenth.
static_assert(extendedCodes.size() == static_cast<std::size_t>(NamedKey::Delete) + 1);

}  // namespace

KeyText extendedKeyText(NamedKey key, HeldModifiers held) {
  const ExtendedCodes& codes = extendedCodes[static_cast<std::size_t>(key)];
  // The first match wins: F1 with Ctrl and Shift gives 94, not 84.
  if (held.alt) return KeyText::extended(codes.alt);
  if (held.ctrl) return KeyText::extended(codes.ctrl);
  if (held.shift) return KeyText::extended(codes.shift);
  return KeyText::extended(codes.plain);
}

}  // namespace pluvaro
