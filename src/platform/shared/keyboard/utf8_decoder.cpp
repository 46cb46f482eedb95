/*
 * Decodes UTF-8 text one character per call. sequenceStart reads the length and first bits from
 * the lead byte, and next gathers the continuation bytes, moving position_ on. Malformed sequences
 * are skipped silently, so an empty result means the text has ended.
 */
#include "platform/shared/keyboard/utf8_decoder.hpp"

namespace pluvaro {
namespace {

struct SequenceStart {
  std::size_t length;
  char32_t bits;
  char32_t smallest;  // below this the sequence is overlong
};

std::optional<SequenceStart> sequenceStart(unsigned char lead) {
  if (lead < 0x80) return SequenceStart{1, lead, 0};
  if ((lead & 0xE0) == 0xC0) return SequenceStart{2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return SequenceStart{3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return SequenceStart{4, lead & 0x07u, 0x10000};
  return std::nullopt;
}

}  // namespace

std::optional<char32_t> Utf8Decoder::next() {
  while (position_ < text_.size()) {
    const std::size_t start = position_++;
    const std::optional<SequenceStart> lead =
        sequenceStart(static_cast<unsigned char>(text_[start]));
    if (!lead) continue;
    char32_t character = lead->bits;
    std::size_t taken = 1;
    while (taken < lead->length && start + taken < text_.size()) {
      const auto byte = static_cast<unsigned char>(text_[start + taken]);
      if ((byte & 0xC0) != 0x80) break;
      // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233.
      character = (character << 6) | (byte & 0x3Fu);
      ++taken;
    }
    if (taken < lead->length) {
      position_ = start + taken;  // resynchronise at the byte that broke the sequence
      continue;
    }
    position_ = start + taken;
    // Overlong forms, surrogates and values past 0x10FFFF are consumed whole and dropped: 0xC0
    // 0x80 decodes to 0, below its smallest 0x80.
    if (character < lead->smallest || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
      continue;
    }
    return character;
  }
  return std::nullopt;
}

}  // namespace pluvaro
