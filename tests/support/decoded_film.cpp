/*
 * Decodes a film's best video stream into memory with FFmpeg, so that a test can look at its
 * pixels and times. decodeFilm opens the file, sets up the decoder and feeds it packets; after
 * each one Decoding::receive collects the finished frames, which rgbOf turns into packed RGB. A
 * decoder error ends the work with film.error set, and frames decoded before it stay in the
 * result.
 */
#include "support/decoded_film.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace pluvaro::testing {
namespace {

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Owns the FFmpeg objects, so that each early return in decodeFilm releases what had been made by
// then; the free functions accept pointers that are still null.
struct Decoding {
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* converter = nullptr;
  AVRational timeBase{1, 1};

  ~Decoding() {
    sws_freeContext(converter);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&container);
  }

  // The frame in RGB, converted as its colour tags say (YUV frames: their matrix and range).
  DecodedFrame rgbOf(const AVFrame& source) {
    const auto format = static_cast<AVPixelFormat>(source.format);
    // Input and output sizes are equal, so only the pixel format changes. The context is reused
    // from frame to frame and replaced when a frame's size or format differs.
    converter = sws_getCachedContext(converter, source.width, source.height, format, source.width,
                                     source.height, AV_PIX_FMT_RGB24,
                                     SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    const bool yuv = (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_RGB) == 0 &&
                     format != AV_PIX_FMT_PAL8;
    if (yuv) {
      const int matrix = source.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
      const int* table = sws_getCoefficients(matrix);
      // The source range follows the frame's tag and the output is full range. The last three
      // values leave brightness, contrast and saturation as they are (in 16.16 fixed point 1 << 16
      // is 1.0).
      sws_setColorspaceDetails(converter, table, source.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                               table, 1, 0, 1 << 16, 1 << 16);
    }
    DecodedFrame decoded;
    decoded.width = source.width;
    decoded.height = source.height;
    decoded.rgb.resize(static_cast<std::size_t>(source.width) * source.height * 3);
    std::uint8_t* planes[1] = {decoded.rgb.data()};
    const int strides[1] = {source.width * 3};
    sws_scale(converter, source.data, source.linesize, 0, source.height, planes, strides);
    // Timestamps count ticks of the stream's time base: at 1/90000, 45000 ticks are 0.5 s.
    decoded.seconds = static_cast<double>(source.best_effort_timestamp) * av_q2d(timeBase);
    decoded.durationSeconds = static_cast<double>(source.pkt_duration) * av_q2d(timeBase);
    return decoded;
  }

  // Takes every frame the decoder has ready; false on an error.
  bool receive(DecodedFilm& film) {
    int status;
    while ((status = avcodec_receive_frame(codec, frame)) == 0) {
      film.frames.push_back(rgbOf(*frame));
      av_frame_unref(frame);
    }
    // EAGAIN means that the decoder wants another packet, EOF that it has been drained; both are
    // normal ends of the loop.
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
    film.error = "decoding: " + errorText(status);
    return false;
  }
};

}  // namespace

DecodedFilm decodeFilm(const std::filesystem::path& file) {
  DecodedFilm film;
  Decoding d;
  int status = avformat_open_input(&d.container, file.c_str(), nullptr, nullptr);
  if (status < 0) return film.error = "opening: " + errorText(status), film;
  status = avformat_find_stream_info(d.container, nullptr);
  if (status < 0) return film.error = "reading: " + errorText(status), film;
  const AVCodec* decoder = nullptr;
  // Asking for the decoder too makes the search pass over streams that have none, so `decoder` is
  // set whenever the index is valid.
  const int index = av_find_best_stream(d.container, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0) return film.error = "no video stream", film;
  AVStream* stream = d.container->streams[index];
  d.timeBase = stream->time_base;
  d.codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(d.codec, stream->codecpar);
  status = avcodec_open2(d.codec, decoder, nullptr);
  if (status < 0) return film.error = "opening the decoder: " + errorText(status), film;

  film.codec = decoder->name;
  film.pixelFormat =
      av_get_pix_fmt_name(d.codec->pix_fmt) ? av_get_pix_fmt_name(d.codec->pix_fmt) : "";
  // The container's word, else the stream's own (as players take it).
  const AVRational aspect = av_guess_sample_aspect_ratio(d.container, stream, nullptr);
  film.sampleAspectWidth = aspect.num;
  film.sampleAspectHeight = aspect.den;
  if (d.container->duration != AV_NOPTS_VALUE) {
    film.durationSeconds = static_cast<double>(d.container->duration) / AV_TIME_BASE;
  }
  while (av_read_frame(d.container, d.packet) >= 0) {
    if (d.packet->stream_index == index) {
      status = avcodec_send_packet(d.codec, d.packet);
      if (status < 0) return film.error = "decoding: " + errorText(status), film;
    }
    av_packet_unref(d.packet);
    // Emptying the decoder after each packet makes room for the next one; otherwise
    // avcodec_send_packet could refuse it with EAGAIN.
    if (!d.receive(film)) return film;
  }
  // A null packet starts the draining: frames held back, for reordering for instance, come out in
  // the last receive.
  avcodec_send_packet(d.codec, nullptr);
  d.receive(film);
  return film;
}

}  // namespace pluvaro::testing
