#pragma once
// The frames of a film while its run goes on. A film's frame size is the largest picture seen,
// which is known only when the run has ended, so the frames are kept until then: each as its
// difference from the one before, compressed, which makes a frame in which a few hundred dots
// were drawn a few hundred bytes. They are kept in an unnamed temporary file (gone when it is
// closed or the process ends), so that a long film of a busy picture takes disk space rather
// than memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/shared/files/temporary_store.hpp"
#include "platform/shared/picture/screen_raster.hpp"
#include "platform/shared/png/palette_png.hpp"

namespace pluvaro {

class MovieFrames {
 public:
  // Makes the file in `folder` at once, so that a folder that takes none is found before a run
  // whose film it would lose; throws std::runtime_error, saying why, when it cannot.
  explicit MovieFrames(const std::filesystem::path& folder = temporaryFolder());

  // Throws std::runtime_error when the frame cannot be kept (no temporary file, a full disk).
  void add(const PalettePicture& picture);

  std::size_t count() const { return frames_.size(); }
  // The largest width and the largest height of the frames added.
  PictureSize largest() const { return largest_; }
  // The bytes the frames take, in memory and in the file.
  std::size_t storedBytes() const { return storedBytes_; }

  // Gives the frames back, in the order they were added.
  class Reader {
   public:
    explicit Reader(const MovieFrames& frames) : frames_(frames) {}
    bool done() const { return next_ == frames_.frames_.size(); }
    // Throws std::runtime_error when the kept frame cannot be read back.
    const PalettePicture& next();

   private:
    const MovieFrames& frames_;
    std::size_t next_ = 0;
    PalettePicture picture_;
    std::vector<std::uint8_t> compressed_;
  };

 private:
  struct Stored {
    int width = 0, height = 0, paletteSize = 0;
    std::optional<Palette> palette;  // only when it differs from the frame before
    bool fromPrevious = false;       // the indices are the exclusive or with the frame before
    long offset = 0;                 // where the compressed indices lie in the file
    std::size_t size = 0;
  };
  OpenFile file_;
  long fileEnd_ = 0;
  std::vector<Stored> frames_;
  PalettePicture last_;
  PictureSize largest_;
  std::size_t storedBytes_ = 0;
};

}  // namespace pluvaro
