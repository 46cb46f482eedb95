// Writes the display's bitmap font tables as a C++ source file: for each PC ROM font given, the
// 256 glyphs of code page 437, 8 pixels wide, rasterised without anti-aliasing.
//
// Usage: pluvaro_font_generator OUTPUT.cpp HEIGHT=FONT.ttf...
// Every glyph lands in its cell at column bitmap_left and row ascender - bitmap_top. The program
// fails with a message when a font cannot be read, lacks a glyph, or draws outside the cell.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/codepage437.hpp"

namespace {

// Turns fonts into C++ array source. Each HEIGHT=FONT argument is parsed into a request,
// rasterised into 256 glyphs of packed pixel rows, and printed as one table. The text of all
// tables gathers in memory and is written only after every font has succeeded. Any failure travels
// as an exception to main, which reports it, removes the output file and returns 1.
constexpr int cellWidth = 8;

struct FontRequest {
  int cellHeight;
  std::string path;
};

// One byte per pixel row, bit 7 the leftmost pixel.
using GlyphRows = std::vector<std::uint8_t>;

// Owns the FreeType handle, so copying is deleted to prevent a double release. It has to outlive
// every face opened from it; main holds it around all the rasterise calls.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// Opens the first face in the file (index 0) and closes it on scope exit, which also covers the
// exceptions thrown while rasterising.
class FontFace {
 public:
  FontFace(FT_Library library, const std::string& path) {
    if (FT_New_Face(library, path.c_str(), 0, &face_) != 0) {
      throw std::runtime_error("cannot read the font " + path +
                               " (Debian package fonts-pc installs it)");
    }
  }
  ~FontFace() { FT_Done_Face(face_); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  FT_Face get() const { return face_; }

 private:
  FT_Face face_ = nullptr;
};

// Codes without a visible glyph: code 0, the space and the no-break space.
bool isBlank(int code) {
  return code == 0 || code == 32 || code == 255;
}

// Pads with zeros to at least `digits` places: hex(0x41, 4) gives 0041. Larger values are printed
// in full.
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::vector<GlyphRows> rasterise(FT_Library library, const FontRequest& request) {
  FontFace font(library, request.path);
  FT_Face face = font.get();
  // The size comes from the font's own em, at 100 font units to a pixel: 1600 units give 16
  // pixels. The requested cell height scales nothing; it sets the number of rows and the bounds
  // check.
  const auto pixelSize = static_cast<FT_UInt>(face->units_per_EM / 100);
  if (FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
    throw std::runtime_error(request.path + ": cannot set the pixel size " +
                             std::to_string(pixelSize));
  }
  // FreeType gives this metric in 64ths of a pixel, so 768 means 12 whole pixels.
  const long ascender = face->size->metrics.ascender / 64;

  std::vector<GlyphRows> glyphs;
  for (int code = 0; code < 256; ++code) {
    // Every code gets a full cell of clear rows, blank ones included, so that each glyph takes the
    // same number of bytes in the table.
    GlyphRows rows(static_cast<std::size_t>(request.cellHeight), 0);
    if (!isBlank(code)) {
      const char32_t character = pluvaro::cp437ToUnicode[static_cast<std::size_t>(code)];
      const std::string what = "code page 437 code " + std::to_string(code) + " (U+" +
                               hex(static_cast<unsigned>(character), 4) + ")";
      const FT_UInt index = FT_Get_Char_Index(face, character);
      // Index 0 is FreeType's answer for a character the font does not map. Going on would draw
      // the font's placeholder glyph into the table.
      if (index == 0) throw std::runtime_error(request.path + " has no glyph for " + what);
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
        throw std::runtime_error(request.path + ": cannot render the glyph for " + what);
      }
      const auto* slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      // A bitmap without rows has no pixels to misread, so its mode does not matter.
      if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows != 0) {
        throw std::runtime_error(request.path + ": the glyph for " + what + " is not monochrome");
      }
      for (unsigned y = 0; y < bitmap.rows; ++y) {
        // The pitch is the byte distance between rows, which may include padding, so it cannot be
        // derived from the width.
        const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
          // Clear pixels are skipped before the bounds check, so only set pixels can fail it.
          if ((line[x / 8] & (0x80u >> (x % 8))) == 0) continue;
          // With an ascender of 12, bitmap_top 10 and bitmap_left 1, the bitmap's first pixel
          // lands at row 2, column 1, and sets bit 0x40 there.
          const long row = ascender - slot->bitmap_top + static_cast<long>(y);
          const long column = slot->bitmap_left + static_cast<long>(x);
          if (row < 0 || row >= request.cellHeight || column < 0 || column >= cellWidth) {
            throw std::runtime_error(request.path + ": the glyph for " + what +
                                     " reaches outside its " + std::to_string(cellWidth) + "x" +
                                     std::to_string(request.cellHeight) + " cell");
          }
          rows[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80u >> column);
        }
      }
    }
    glyphs.push_back(std::move(rows));
  }
  return glyphs;
}

// The glyphs are written one after another in code order, so the rows of a code start at code
// times the cell height. The trailing comment on each line names the code.
std::string tableSource(const FontRequest& request, const std::vector<GlyphRows>& glyphs) {
  const std::string height = std::to_string(request.cellHeight);
  std::ostringstream out;
  out << "// From " << request.path << "\n";
  out << "const std::array<std::uint8_t, glyphCount * " << height << "> glyphs8x" << height
      << " = {\n";
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    out << "    ";
    for (const std::uint8_t row : glyphs[code]) out << "0x" << hex(row, 2) << ", ";
    out << "// " << code << "\n";
  }
  out << "};\n\n";
  return out.str();
}

FontRequest parseRequest(const std::string& argument) {
  // Splits at the first equals sign, so the path may contain more of them. A height that is not a
  // number makes stoi throw, and main reports that like any other failure.
  const auto equals = argument.find('=');
  if (equals == std::string::npos) throw std::runtime_error("expected HEIGHT=FONT: " + argument);
  const int height = std::stoi(argument.substr(0, equals));
  if (height != 8 && height != 14 && height != 16) {
    throw std::runtime_error("cell height must be 8, 14 or 16: " + argument);
  }
  return FontRequest{height, argument.substr(equals + 1)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp HEIGHT=FONT.ttf...\n", argv[0]);
    return 2;
  }
  try {
    FreeTypeLibrary library;
    std::string source =
        "// Generated at build time by pluvaro_font_generator; not to be edited.\n"
        "// Glyphs of \"The Ultimate Oldschool PC Font Pack\" (fonts-pc), (c) 2015-2016 VileR,\n"
        "// licensed CC BY-SA 4.0.\n"
        "#include \"services/font.hpp\"\n\nnamespace pluvaro {\n\n";
    for (int i = 2; i < argc; ++i) {
      const FontRequest request = parseRequest(argv[i]);
      source += tableSource(request, rasterise(library.get(), request));
    }
    source += "}  // namespace pluvaro\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    // A failed open shows up here too, since the stream stays in its failed state through the
    // write.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "pluvaro_font_generator: %s\n", failure.what());
    // Runs for failures before the output is opened as well, so a file left by an earlier run is
    // not mistaken for a fresh result.
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
