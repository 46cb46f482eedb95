#include "platform/shared/movie/movie_encoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/shared/files/whole_file.hpp"

namespace pluvaro {
namespace {

// What each format is made with: the container (libavformat's name), the encoder (libavcodec's
// name) and the pixel format it is given.
struct FormatParts {
  const char* container;
  const char* encoder;
  AVPixelFormat pixels;
};

FormatParts partsOf(MovieFormat format) {
  switch (format) {
    case MovieFormat::Gif:
      return {"gif", "gif", AV_PIX_FMT_PAL8};
    case MovieFormat::Webm:
      // RGB planes: VP9 in its 4:4:4 profile, lossless to the last bit of every colour.
      return {"webm", "libvpx-vp9", AV_PIX_FMT_GBRP};
    case MovieFormat::Mp4:
      return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
  }
  return {"gif", "gif", AV_PIX_FMT_PAL8};
}

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct DictionaryFree {
  void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// Encoder settings by format. VP9: lossless, with libvpx's real-time search (twice as fast as
// its good-quality one, for films a tenth larger), its threads working on rows. One column of
// tiles: libvpx 1.12 (Debian 12) overruns a buffer of its own when it packs several columns of
// large lossless tiles in threads. H.264: a constant quality that keeps every dot of the doubled
// pixels; the colours are tagged, so that every player converts them back alike.
AVDictionary* encoderOptions(MovieFormat format) {
  AVDictionary* options = nullptr;
  if (format == MovieFormat::Webm) {
    av_dict_set(&options, "lossless", "1", 0);
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "5", 0);
    av_dict_set(&options, "tile-columns", "0", 0);
    av_dict_set(&options, "row-mt", "1", 0);
  } else if (format == MovieFormat::Mp4) {
    av_dict_set(&options, "preset", "medium", 0);
    av_dict_set(&options, "crf", "16", 0);
  }
  return options;
}

// Container settings: a GIF loops for ever; an MP4 keeps its index at the front, so that a
// player can start before it has the whole file.
AVDictionary* containerOptions(MovieFormat format) {
  AVDictionary* options = nullptr;
  if (format == MovieFormat::Gif) av_dict_set(&options, "loop", "0", 0);
  if (format == MovieFormat::Mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  return options;
}

}  // namespace

Result<void> movieFormatAvailable(MovieFormat format) {
  const FormatParts parts = partsOf(format);
  if (av_guess_format(parts.container, nullptr, nullptr) == nullptr) {
    return Failure{std::string("this machine's libavformat cannot write ") + parts.container +
                   " files"};
  }
  if (avcodec_find_encoder_by_name(parts.encoder) == nullptr) {
    return Failure{std::string("this machine's libavcodec has no ") + parts.encoder +
                   " encoder for " + parts.container + " films"};
  }
  return {};
}

struct MovieEncoder::Parts {
  MovieSettings settings;
  std::filesystem::path file;
  // Written in its place, whole: the temporary file goes when the film is not finished.
  std::optional<WholeFile> whole;
  AVFormatContext* container = nullptr;
  bool fileOpen = false;
  std::unique_ptr<AVCodecContext, CodecFree> codec;
  AVStream* stream = nullptr;
  std::unique_ptr<AVFrame, FrameFree> frame;
  std::unique_ptr<AVFrame, FrameFree> rgb;  // MP4: the frame in RGB, before the conversion
  std::unique_ptr<SwsContext, ScalerFree> scaler;
  std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
  std::int64_t nextPts = 0;

  ~Parts() {
    if (container != nullptr) {
      if (fileOpen) avio_closep(&container->pb);
      avformat_free_context(container);
    }
  }

  Failure failed(const std::string& what, int code) const {
    return Failure{file.string() + ": " + what + ": " + errorText(code)};
  }

  Result<void> open() {
    // The libraries' own reports of what they do would fill standard error; failures reach
    // the user through the messages made here.
    av_log_set_level(AV_LOG_QUIET);
    const FormatParts parts = partsOf(settings.format);
    if (Result<void> available = movieFormatAvailable(settings.format); !available) {
      return available;
    }
    Result<WholeFile> made = WholeFile::create(file);
    if (!made) return Failure{file.string() + ": " + made.error()};
    whole.emplace(std::move(*made));
    // The muxer writes the temporary file by its name (an MP4's index is moved to the front
    // through a second opening of it).
    const std::string written = whole->temporary().string();
    int status =
        avformat_alloc_output_context2(&container, nullptr, parts.container, written.c_str());
    if (status < 0) return failed("cannot set up the film", status);
    const AVCodec* encoder = avcodec_find_encoder_by_name(parts.encoder);
    stream = avformat_new_stream(container, nullptr);
    codec.reset(avcodec_alloc_context3(encoder));
    if (stream == nullptr || !codec || !packet) return failed("cannot set up", AVERROR(ENOMEM));

    const int fps = static_cast<int>(settings.framesPerSecond);
    codec->width = settings.frameSize.width;
    codec->height = settings.frameSize.height;
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->sample_aspect_ratio =
        AVRational{settings.pixelAspect.width, settings.pixelAspect.height};
    codec->pix_fmt = parts.pixels;
    codec->thread_count = 0;  // as many as the machine has
    if (settings.format == MovieFormat::Webm) codec->colorspace = AVCOL_SPC_RGB;
    if (settings.format == MovieFormat::Mp4) {
      codec->colorspace = AVCOL_SPC_BT709;
      codec->color_primaries = AVCOL_PRI_BT709;
      codec->color_trc = AVCOL_TRC_IEC61966_2_1;
      codec->color_range = AVCOL_RANGE_MPEG;
    }
    if ((container->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    std::unique_ptr<AVDictionary, DictionaryFree> options(encoderOptions(settings.format));
    AVDictionary* optionsLeft = options.release();
    status = avcodec_open2(codec.get(), encoder, &optionsLeft);
    options.reset(optionsLeft);
    if (status < 0)
      return failed(std::string("cannot start the ") + parts.encoder + " encoder", status);

    status = avcodec_parameters_from_context(stream->codecpar, codec.get());
    if (status < 0) return failed("cannot set up the film", status);
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    stream->sample_aspect_ratio = codec->sample_aspect_ratio;

    if (Result<void> made = makeFrames(); !made) return made;

    status = avio_open(&container->pb, written.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) return failed("cannot create the file", status);
    fileOpen = true;
    std::unique_ptr<AVDictionary, DictionaryFree> muxing(containerOptions(settings.format));
    AVDictionary* muxingLeft = muxing.release();
    status = avformat_write_header(container, &muxingLeft);
    muxing.reset(muxingLeft);
    if (status < 0) return failed("cannot write the film's header", status);
    return {};
  }

  Result<void> makeFrames() {
    frame.reset(av_frame_alloc());
    if (!frame) return failed("cannot set up", AVERROR(ENOMEM));
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    int status = av_frame_get_buffer(frame.get(), 0);
    if (status < 0) return failed("cannot set up a frame", status);
    if (settings.format != MovieFormat::Mp4) return {};

    rgb.reset(av_frame_alloc());
    if (!rgb) return failed("cannot set up", AVERROR(ENOMEM));
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = codec->width;
    rgb->height = codec->height;
    status = av_frame_get_buffer(rgb.get(), 0);
    if (status < 0) return failed("cannot set up a frame", status);
    // Same size: only the colours are converted. Every 2 x 2 block is one colour, so the
    // subsampled chroma is the block's own, whatever the filter.
    scaler.reset(sws_getContext(codec->width, codec->height, AV_PIX_FMT_RGB24, codec->width,
                                codec->height, AV_PIX_FMT_YUV420P,
                                SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                                nullptr));
    if (!scaler) return failed("cannot set up the colour conversion", AVERROR(EINVAL));
    // RGB in full range to BT.709 in limited range, as the stream is tagged.
    const int* table = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler.get(), table, 1, table, 0, 0, 1 << 16, 1 << 16);
    return {};
  }

  void fill(const PalettePicture& picture) {
    const int width = picture.width, height = picture.height;
    const Palette& palette = picture.palette;
    switch (settings.format) {
      case MovieFormat::Gif: {
        auto* colours = reinterpret_cast<std::uint32_t*>(frame->data[1]);
        // Each colour under its first index: the palettes hold colours twice (the grey ramp
        // of mode 13 repeats black and white; the entries past a mode's colours are black),
        // and with such a palette libavcodec 59's GIF encoder writes frames whose local
        // palette has its entries shifted, so that pixels of a repeated colour show another.
        std::array<std::uint8_t, 256> first{};
        std::unordered_map<std::uint32_t, std::uint8_t> indexOfColour;
        for (int i = 0; i < 256; ++i) {
          const Rgb c = palette[static_cast<std::size_t>(i)];
          colours[i] =
              0xff000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
          first[static_cast<std::size_t>(i)] =
              indexOfColour.try_emplace(colours[i], static_cast<std::uint8_t>(i)).first->second;
        }
        for (int y = 0; y < height; ++y) {
          const auto* from = picture.indices.data() + static_cast<long>(y) * width;
          std::uint8_t* to = frame->data[0] + static_cast<long>(y) * frame->linesize[0];
          for (int x = 0; x < width; ++x) to[x] = first[from[x]];
        }
        break;
      }
      case MovieFormat::Webm:
        for (int y = 0; y < height; ++y) {
          std::uint8_t* green = frame->data[0] + static_cast<long>(y) * frame->linesize[0];
          std::uint8_t* blue = frame->data[1] + static_cast<long>(y) * frame->linesize[1];
          std::uint8_t* red = frame->data[2] + static_cast<long>(y) * frame->linesize[2];
          for (int x = 0; x < width; ++x) {
            const Rgb c = palette[picture.pixel(x, y)];
            green[x] = c.green;
            blue[x] = c.blue;
            red[x] = c.red;
          }
        }
        break;
      case MovieFormat::Mp4:
        for (int y = 0; y < height; ++y) {
          std::uint8_t* row = rgb->data[0] + static_cast<long>(y) * rgb->linesize[0];
          for (int x = 0; x < width; ++x) {
            const Rgb c = palette[picture.pixel(x, y)];
            std::uint8_t* rgbPixel = row + 3 * static_cast<std::ptrdiff_t>(x);
            rgbPixel[0] = c.red;
            rgbPixel[1] = c.green;
            rgbPixel[2] = c.blue;
          }
        }
        sws_scale(scaler.get(), rgb->data, rgb->linesize, 0, height, frame->data, frame->linesize);
        break;
    }
  }

  // Hands `input` (nothing: the end) to the encoder and writes the packets it gives back.
  Result<void> encode(AVFrame* input) {
    int status = avcodec_send_frame(codec.get(), input);
    if (status < 0) return failed("cannot encode a frame", status);
    while ((status = avcodec_receive_packet(codec.get(), packet.get())) == 0) {
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      status = av_interleaved_write_frame(container, packet.get());
      if (status < 0) return failed("cannot write", status);
    }
    if (status != AVERROR(EAGAIN) && status != AVERROR_EOF) {
      return failed("cannot encode a frame", status);
    }
    return {};
  }
};

MovieEncoder::MovieEncoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
MovieEncoder::~MovieEncoder() = default;

Result<std::unique_ptr<MovieEncoder>> MovieEncoder::open(const std::filesystem::path& file,
                                                         const MovieSettings& settings) {
  auto parts = std::make_unique<Parts>();
  parts->settings = settings;
  parts->file = file;
  if (Result<void> opened = parts->open(); !opened) return Failure{opened.error()};
  return std::unique_ptr<MovieEncoder>(new MovieEncoder(std::move(parts)));
}

Result<void> MovieEncoder::add(const PalettePicture& frame) {
  Parts& p = *parts_;
  if (frame.width != p.settings.frameSize.width || frame.height != p.settings.frameSize.height) {
    return Failure{p.file.string() + ": a frame of another size"};
  }
  const int status = av_frame_make_writable(p.frame.get());
  if (status < 0) return p.failed("cannot set up a frame", status);
  p.fill(frame);
  p.frame->pts = p.nextPts++;
  return p.encode(p.frame.get());
}

Result<void> MovieEncoder::finish() {
  Parts& p = *parts_;
  if (Result<void> encoded = p.encode(nullptr); !encoded) return encoded;
  int status = av_write_trailer(p.container);
  if (status < 0) return p.failed("cannot finish the film", status);
  status = avio_closep(&p.container->pb);
  p.fileOpen = false;
  if (status < 0) return p.failed("cannot write", status);
  if (Result<void> placed = p.whole->commit(); !placed) {
    return Failure{p.file.string() + ": " + placed.error()};
  }
  return {};
}

}  // namespace pluvaro
