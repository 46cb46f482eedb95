// libpng reports errors by longjmp from its error callback. Each step that can raise one runs in
// a function that owns no C++ object (so the jump skips no destructor) and sets its own jump
// point; the callers own the file, the buffers and the libpng structures.
#include "platform/shared/png/palette_png.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/png/palette_png_checks.hpp"

namespace pluvaro {
namespace {

constexpr auto maxSide = static_cast<png_uint_32>(maxPngSide);

// Carries libpng's error text past the jump. It lives in the caller, and libpng holds its address,
// so it must outlive the png structure.
struct ErrorSink {
  // Empty means that libpng reported no error, and the callers then choose a text of their own.
  char message[200] = "";
};

// libpng requires that an error callback does not return, hence the jump. It lands in whichever
// step function last called setjmp, which must still be running.
void onPngError(png_structp png, png_const_charp text) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  // Copied before the jump, since the text may not outlast it; longer messages are cut to 199
  // characters.
  std::snprintf(sink->message, sizeof sink->message, "%s", text);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to standard error.
void onPngWarning(png_structp, png_const_charp) {}

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool writeSteps(png_structp png, png_infop info, std::FILE* file, png_uint_32 width,
                png_uint_32 height, const png_color* colours, int colourCount, PixelAspect aspect,
                png_bytepp rows) {
  // setjmp gives 0 when first called and non-zero when onPngError jumps back, so any failure below
  // ends here as false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, colourCount);
  // pHYs counts pixels per unit of length: a pixel narrower than it is high has more across.
  if (aspect.width != aspect.height && aspect.width > 0 && aspect.height > 0) {
    // The two sides are swapped on purpose: a 5:6 pixel is stored as 6 across and 5 down. The unit
    // is unknown because only the ratio matters.
    png_set_pHYs(png, info, static_cast<png_uint_32>(aspect.height),
                 static_cast<png_uint_32>(aspect.width), PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Filled through a pointer into the caller's memory, so what was read does not depend on locals of
// the function that sets the jump point.
struct Header {
  png_uint_32 width = 0, height = 0;
  int colourType = 0;
  png_color colours[256] = {};
  int colourCount = 0;
};

bool readHeaderSteps(png_structp png, png_infop info, std::FILE* file, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Has to precede png_read_info, so that a picture with too long a side is refused while its
  // header is read, before the caller sizes a buffer from it.
  png_set_user_limits(png, maxSide, maxSide);
  png_read_info(png, info);
  int bitDepth = 0;
  png_get_IHDR(png, info, &header->width, &header->height, &bitDepth, &header->colourType, nullptr,
               nullptr, nullptr);
  // Another colour type is no libpng error: true is returned and the caller reports it from
  // colourType.
  if (header->colourType != PNG_COLOR_TYPE_PALETTE) return true;
  png_colorp colours = nullptr;
  if (png_get_PLTE(png, info, &colours, &header->colourCount) != 0) {
    for (int i = 0; i < header->colourCount && i < 256; ++i) header->colours[i] = colours[i];
  }
  // Spreads 1, 2 and 4-bit colour numbers to one byte each, as the caller's rows of `width` bytes
  // need. png_read_update_info then puts the request into effect.
  if (bitDepth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  return true;
}

// Separate from the header step because the row buffer can be sized only once width and height are
// known. It sets a new jump point, the earlier one having ended with its function.
bool readImageSteps(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Rows lie `width` bytes apart without padding. The pointers hold only while the pixel buffer is
// neither resized nor freed.
std::vector<png_bytep> rowPointers(std::uint8_t* pixels, int width, int height) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = pixels + static_cast<std::ptrdiff_t>(y) * width;
  return rows;
}

std::string pathText(const std::filesystem::path& path) {
  return path.string();
}

}  // namespace

Result<void> writePalettePng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> indices, std::span<const Rgb> palette,
                             PixelAspect aspect) {
  const std::string name = pathText(path);
  // Checked before anything is created, so refused input leaves the disk alone.
  if (const std::optional<std::string> refusal =
          palettePngRefusal(width, height, indices, palette)) {
    return Failure{name + ": " + *refusal};
  }

  std::vector<png_color> colours;
  for (const Rgb& rgb : palette) colours.push_back(png_color{rgb.red, rgb.green, rgb.blue});
  // libpng takes the rows as non-const pointers but only reads them when writing.
  std::vector<png_bytep> rows =
      rowPointers(const_cast<std::uint8_t*>(indices.data()), width, height);

  Result<WholeFile> whole = WholeFile::create(path);
  if (!whole) return Failure{name + ": " + whole.error()};
  File file(std::fopen(whole->temporary().string().c_str(), "wb"));
  if (!file) return Failure{name + ": cannot create the file: " + std::strerror(errno)};
  ErrorSink sink;
  // Gives null when the library does not match the header's version; info then stays null too, and
  // no step runs.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written =
      info != nullptr && writeSteps(png, info, file.get(), static_cast<png_uint_32>(width),
                                    static_cast<png_uint_32>(height), colours.data(),
                                    static_cast<int>(colours.size()), aspect, rows.data());
  png_destroy_write_struct(&png, &info);
  // `written` stands last so that the flush and the error check happen even after a failed write.
  written = std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0 && written;
  // release() gives up ownership first, so the deleter does not close the file again. Closing can
  // still report a write error, and it has to happen before the commit.
  written = std::fclose(file.release()) == 0 && written;
  if (!written) {
    return Failure{name + ": " + (sink.message[0] != '\0' ? sink.message : "cannot write")};
  }
  // Reached only when writing, flushing and closing all succeeded, so an incomplete picture is
  // never committed.
  if (Result<void> placed = whole->commit(); !placed) return Failure{name + ": " + placed.error()};
  return {};
}

Result<PalettePicture> readPalettePng(const std::filesystem::path& path) {
  const std::string name = pathText(path);
  File file(std::fopen(name.c_str(), "rb"));
  if (!file) return Failure{name + ": cannot open the file"};
  ErrorSink sink;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  auto header = std::make_unique<Header>();
  // Starts as a failure and is replaced in every branch below, which lets all outcomes share the
  // one clean-up at the end.
  Result<PalettePicture> reading = Failure{};
  if (info == nullptr || !readHeaderSteps(png, info, file.get(), header.get())) {
    reading = Failure{name + ": " + (sink.message[0] != '\0' ? sink.message : "not a PNG")};
  } else if (header->colourType != PNG_COLOR_TYPE_PALETTE) {
    reading = Failure{name + ": not a palette picture"};
  } else {
    PalettePicture picture;
    picture.width = static_cast<int>(header->width);
    picture.height = static_cast<int>(header->height);
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // These point into picture.indices, which must keep its size until the image is read.
    std::vector<png_bytep> rows =
        rowPointers(picture.indices.data(), picture.width, picture.height);
    picture.paletteSize = header->colourCount;
    for (int i = 0; i < header->colourCount; ++i) {
      const png_color& colour = header->colours[i];
      picture.palette[static_cast<std::size_t>(i)] = Rgb{colour.red, colour.green, colour.blue};
    }
    png_uint_32 across = 0, down = 0;
    int unit = 0;
    // The reverse of the swap made when writing: 6 across and 5 down become 5:6. Without usable
    // values the picture keeps its default aspect.
    if (png_get_pHYs(png, info, &across, &down, &unit) != 0 && across > 0 && down > 0 &&
        across <= maxSide && down <= maxSide) {
      picture.aspect = {static_cast<int>(down), static_cast<int>(across)};
    }
    if (readImageSteps(png, info, rows.data())) {
      // Handed over only after the image and the end of the file were read, so a file cut short
      // gives a failure, not half a picture.
      reading = std::move(picture);
    } else {
      reading = Failure{name + ": " + sink.message};
    }
  }
  // Runs for every outcome and accepts null pointers, so it also serves when creating the
  // structures failed.
  png_destroy_read_struct(&png, &info, nullptr);
  return reading;
}

}  // namespace pluvaro
