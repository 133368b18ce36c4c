/*
 * Turns the video stream of one MP4-family file into RGBA frames with rising times in seconds.
 * open() checks the file, loads the function table and builds the decoder state step by step,
 * giving either a ready decoder or a null pointer with a reason. next() then pulls one picture at
 * a time, reading packets only when the codec asks for input. It returns false both at the normal
 * end and on failure, and failed() tells the two apart. After a normal end, rewind() makes the
 * same decoder start again from time zero.
 */
#include "engine/media/VideoDecoder.h"

// FFmpeg's demuxer is limited to the ISO media family and the file protocol, so a file that names
// other files or addresses inside it cannot make FFmpeg open them. FFmpeg's libraries (and the
// dozens of codec libraries they pull in) are opened when the first video is, through a function
// table (engine/platform/DynamicLibrary.h), so start-up never maps them.

#include <system_error>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/platform/DynamicLibrary.h"

namespace engine {

namespace {

// Indices into the library list of ffmpeg() below.
enum FfmpegLibrary : std::size_t { in_avformat, in_avcodec, in_avutil, in_swscale };

// Expanded twice, once into the members of FfmpegApi and once into their lookups in bind_ffmpeg(),
// so a function added here gets both.
#define PLAYROOMS_FFMPEG_FUNCTIONS(X)                                                                 \
  X(in_avutil, av_strerror) X(in_avutil, av_log_set_level) X(in_avutil, av_dict_set)                 \
  X(in_avutil, av_dict_free) X(in_avutil, av_strdup) X(in_avutil, av_frame_alloc)                    \
  X(in_avutil, av_frame_unref) X(in_avutil, av_frame_free)                                           \
  X(in_avformat, av_find_input_format) X(in_avformat, avformat_open_input)                           \
  X(in_avformat, avformat_find_stream_info) X(in_avformat, av_find_best_stream)                      \
  X(in_avformat, av_guess_frame_rate) X(in_avformat, av_read_frame) X(in_avformat, av_seek_frame)    \
  X(in_avformat, avformat_close_input)                                                               \
  X(in_avcodec, avcodec_alloc_context3) X(in_avcodec, avcodec_parameters_to_context)                 \
  X(in_avcodec, avcodec_open2) X(in_avcodec, avcodec_receive_frame) X(in_avcodec, avcodec_send_packet) \
  X(in_avcodec, avcodec_flush_buffers) X(in_avcodec, avcodec_free_context)                           \
  X(in_avcodec, av_packet_alloc) X(in_avcodec, av_packet_unref) X(in_avcodec, av_packet_free)        \
  X(in_swscale, sws_getCachedContext) X(in_swscale, sws_scale) X(in_swscale, sws_freeContext)

struct FfmpegApi {
  PLAYROOMS_FFMPEG_FUNCTIONS(ENGINE_LIBRARY_SLOT)
};

// The log level is set through the table just filled, so that call has to wait until every lookup
// has succeeded.
void bind_ffmpeg(platform::SymbolBinder& binder, FfmpegApi& api) {
  PLAYROOMS_FFMPEG_FUNCTIONS(ENGINE_LIBRARY_BIND)
  if (!binder.failed()) api.av_log_set_level(AV_LOG_QUIET);  // it would bypass our log; errors come back as codes
}

// The first call creates the object, and C++ guards that initialisation, which matters because
// VideoPlayer can arrive here from a worker thread.
platform::OptionalApi<FfmpegApi>& ffmpeg() {
  // A library opened once for the process, as the loader keeps it mapped until exit.
  static auto* lib = new platform::OptionalApi<FfmpegApi>(
      "Video", "videos will not play", platform::library_names(VideoDecoder::optional_libraries()), &bind_ffmpeg);
  return *lib;
}

std::string av_text(const FfmpegApi& av, int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

bool VideoDecoder::available() { return ffmpeg().available(); }

// The SONAMEs of the libraries these headers describe (a major version is an ABI).
std::vector<std::vector<std::string>> VideoDecoder::optional_libraries() {
  // The order must match FfmpegLibrary, whose values index this list; swapping two entries would
  // look functions up in the wrong library.
  return {{"libavformat.so." ENGINE_LIBRARY_TEXT(LIBAVFORMAT_VERSION_MAJOR)},
          {"libavcodec.so." ENGINE_LIBRARY_TEXT(LIBAVCODEC_VERSION_MAJOR)},
          {"libavutil.so." ENGINE_LIBRARY_TEXT(LIBAVUTIL_VERSION_MAJOR)},
          {"libswscale.so." ENGINE_LIBRARY_TEXT(LIBSWSCALE_VERSION_MAJOR)}};
}

// Owns all FFmpeg objects of one decoder. open() fills it gradually, so any pointer may still be
// null when it is destroyed.
struct VideoDecoder::Impl {
  const FfmpegApi* av = nullptr;  // null until FFmpeg is loaded; then everything below is its
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  // Seconds per timestamp unit of the chosen stream.
  double time_base = 0;
  double frame_step = 0.04;
  // Time of the last frame returned; -1 means none yet, which is unambiguous because returned
  // times never go below 0.
  double last_pts = -1;
  // Set once the codec has been told that no more packets follow.
  bool draining = false;
  bool ended = false;

  // FFmpeg's free functions accept null objects, so this also cleans up after an open() that
  // stopped halfway.
  ~Impl() {
    if (!av) return;
    av->sws_freeContext(scale);
    av->av_frame_free(&frame);
    av->av_packet_free(&packet);
    av->avcodec_free_context(&codec);
    av->avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl type.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& file, std::string& error,
                                                 const VideoLimits& limits) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return nullptr;
  }
  const auto bytes = std::filesystem::file_size(file, ec);
  // On failure file_size() returns the largest possible value, so ec is tested before the size is
  // compared with the limit.
  if (ec || bytes == 0) {
    error = "empty or unreadable file";
    return nullptr;
  }
  if (bytes > limits.max_file_bytes) {
    error = fmt::format("file of {} bytes is over the limit of {}", bytes, limits.max_file_bytes);
    return nullptr;
  }

  const FfmpegApi* api = ffmpeg().get();
  if (!api) {
    error = "video decoding is unavailable (" + ffmpeg().error() + ")";
    return nullptr;
  }
  const FfmpegApi& av = *api;
  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  Impl& m = *d->impl_;
  m.av = api;
  AVDictionary* opts = nullptr;
  av.av_dict_set(&opts, "protocol_whitelist", "file", 0);
  av.av_dict_set(&opts, "enable_drefs", "0", 0);
  const AVInputFormat* mp4 = av.av_find_input_format("mp4");
  int rc = av.avformat_open_input(&m.format, file.c_str(), mp4, &opts);
  // avformat_open_input() leaves the options it did not use in opts, so they are freed before the
  // result is checked, on success and failure alike.
  av.av_dict_free(&opts);
  if (rc < 0) {
    error = "not a video file (" + av_text(av, rc) + ")";
    return nullptr;
  }
  // The format context frees this string when it is closed, so it must come from FFmpeg's own
  // allocator and not be a literal.
  m.format->format_whitelist = av.av_strdup("mov,mp4,m4a,3gp,3g2,mj2");
  if ((rc = av.avformat_find_stream_info(m.format, nullptr)) < 0) {
    error = "unreadable video file (" + av_text(av, rc) + ")";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  m.stream = av.av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (m.stream < 0 || !codec) {
    error = m.stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video stream" : "no video stream";
    return nullptr;
  }
  AVStream* st = m.format->streams[m.stream];
  const AVCodecParameters* par = st->codecpar;
  if (par->width <= 0 || par->height <= 0 || par->width > limits.max_width || par->height > limits.max_height) {
    error = fmt::format("picture of {} x {} is outside 1..{} x 1..{}", par->width, par->height, limits.max_width,
                        limits.max_height);
    return nullptr;
  }
  m.codec = av.avcodec_alloc_context3(codec);
  if (!m.codec || av.avcodec_parameters_to_context(m.codec, par) < 0) {
    error = "cannot set up the decoder";
    return nullptr;
  }
  m.codec->thread_count = 1;  // small promo clips; keeps decoding cheap and its cost predictable
  if ((rc = av.avcodec_open2(m.codec, codec, nullptr)) < 0) {
    error = "cannot open the decoder (" + av_text(av, rc) + ")";
    return nullptr;
  }
  m.packet = av.av_packet_alloc();
  m.frame = av.av_frame_alloc();
  if (!m.packet || !m.frame) {
    error = "out of memory";
    return nullptr;
  }
  m.time_base = av_q2d(st->time_base);
  const AVRational rate = av.av_guess_frame_rate(m.format, st, nullptr);
  if (rate.num > 0 && rate.den > 0) {
    const double fps = av_q2d(rate);
    // A rate outside 1..240 is ignored and frame_rate_ keeps its initial value. A rate of
    // 30000/1001 is kept as about 29.97, making frame_step about 0.033 s.
    if (fps >= 1 && fps <= 240) d->frame_rate_ = fps;
  }
  m.frame_step = 1.0 / d->frame_rate_;
  d->width_ = par->width;
  d->height_ = par->height;
  return d;
}

bool VideoDecoder::next(VideoFrame& out) {
  Impl& m = *impl_;
  if (m.ended || failed()) return false;
  for (;;) {
    int rc = m.av->avcodec_receive_frame(m.codec, m.frame);
    if (rc == 0) {
      // The conversion below reads width_ x height_ pixels, so a smaller picture would be read
      // past its end.
      if (m.frame->width != width_ || m.frame->height != height_) {
        // A stream that changes its picture size mid-way is not something a promo clip does.
        error_ = fmt::format("picture size changed to {} x {}", m.frame->width, m.frame->height);
        return false;
      }
      // Returns the same context while the parameters stay equal, otherwise frees it and makes a
      // new one, so the result must replace m.scale.
      m.scale = m.av->sws_getCachedContext(m.scale, width_, height_, static_cast<AVPixelFormat>(m.frame->format), width_,
                                     height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!m.scale) {
        error_ = "cannot convert its pixel format";
        return false;
      }
      out.width = width_;
      out.height = height_;
      // Widened before multiplying so the product is not computed in int. Rows are packed without
      // padding: 1920 x 1080 takes 8,294,400 bytes.
      out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
      std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      int dst_pitch[4] = {width_ * 4, 0, 0, 0};
      m.av->sws_scale(m.scale, m.frame->data, m.frame->linesize, 0, height_, dst, dst_pitch);
      const std::int64_t ts = m.frame->best_effort_timestamp;
      double pts = ts == AV_NOPTS_VALUE ? m.last_pts + m.frame_step : ts * m.time_base;
      // If the last time was 0.40 and the step is 0.04, another frame stamped 0.40 gets 0.44. The
      // negated test also catches NaN.
      if (!(pts > m.last_pts)) pts = m.last_pts + m.frame_step;  // keep presentation times rising
      // A first frame without a timestamp comes out as -1 + 0.04 = -0.96 and is moved to 0 here.
      if (m.last_pts < 0 && pts < 0) pts = 0;
      m.last_pts = pts;
      out.pts = pts;
      m.av->av_frame_unref(m.frame);
      return true;
    }
    if (rc == AVERROR_EOF) {
      m.ended = true;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) {
      error_ = "decode error (" + av_text(*m.av, rc) + ")";
      return false;
    }
    // With no input left to give, asking again would loop forever.
    if (m.draining) {
      m.ended = true;
      return false;
    }
    // The decoder wants input: the next packet of our stream, or the end.
    for (;;) {
      rc = m.av->av_read_frame(m.format, m.packet);
      if (rc < 0) {
        // A null packet starts draining, so pictures the codec still holds back come out before it
        // reports the end.
        m.av->avcodec_send_packet(m.codec, nullptr);
        m.draining = true;
        break;
      }
      if (m.packet->stream_index != m.stream) {
        m.av->av_packet_unref(m.packet);
        continue;
      }
      rc = m.av->avcodec_send_packet(m.codec, m.packet);
      // The codec keeps its own reference to the data, so ours is dropped whether or not the
      // packet was accepted.
      m.av->av_packet_unref(m.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        error_ = "decode error (" + av_text(*m.av, rc) + ")";
        return false;
      }
      break;
    }
  }
}

// LoopingDecoder calls this between rounds and adds its own offset, so times restart at 0 here. A
// failed decoder cannot be revived this way.
bool VideoDecoder::rewind() {
  Impl& m = *impl_;
  if (failed()) return false;
  const int rc = m.av->av_seek_frame(m.format, m.stream, 0, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error_ = "cannot go back to the start (" + av_text(*m.av, rc) + ")";
    return false;
  }
  // Drops pictures from before the seek and ends the codec's draining state; without it the codec
  // would go on reporting the end.
  m.av->avcodec_flush_buffers(m.codec);
  m.draining = false;
  m.ended = false;
  m.last_pts = -1;
  return true;
}

}  // namespace engine
