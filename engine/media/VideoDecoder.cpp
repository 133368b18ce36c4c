#include "engine/media/VideoDecoder.h"

// FFmpeg's demuxer is limited to the ISO media family and the file protocol, so a file that names
// other files or addresses inside it cannot make FFmpeg open them.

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

namespace engine {

namespace {

std::string av_text(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

void quiet_ffmpeg() {
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);  // its messages would bypass our log; errors come back as codes
    return true;
  }();
  (void)once;
}

}  // namespace

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double time_base = 0;
  double frame_step = 0.04;
  double last_pts = -1;
  bool draining = false;
  bool ended = false;

  ~Impl() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& file, std::string& error,
                                                 const VideoLimits& limits) {
  quiet_ffmpeg();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return nullptr;
  }
  const auto bytes = std::filesystem::file_size(file, ec);
  if (ec || bytes == 0) {
    error = "empty or unreadable file";
    return nullptr;
  }
  if (bytes > limits.max_file_bytes) {
    error = fmt::format("file of {} bytes is over the limit of {}", bytes, limits.max_file_bytes);
    return nullptr;
  }

  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  Impl& m = *d->impl_;
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "protocol_whitelist", "file", 0);
  av_dict_set(&opts, "enable_drefs", "0", 0);
  const AVInputFormat* mp4 = av_find_input_format("mp4");
  int rc = avformat_open_input(&m.format, file.c_str(), mp4, &opts);
  av_dict_free(&opts);
  if (rc < 0) {
    error = "not a video file (" + av_text(rc) + ")";
    return nullptr;
  }
  m.format->format_whitelist = av_strdup("mov,mp4,m4a,3gp,3g2,mj2");
  if ((rc = avformat_find_stream_info(m.format, nullptr)) < 0) {
    error = "unreadable video file (" + av_text(rc) + ")";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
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
  m.codec = avcodec_alloc_context3(codec);
  if (!m.codec || avcodec_parameters_to_context(m.codec, par) < 0) {
    error = "cannot set up the decoder";
    return nullptr;
  }
  m.codec->thread_count = 1;  // small promo clips; keeps decoding cheap and its cost predictable
  if ((rc = avcodec_open2(m.codec, codec, nullptr)) < 0) {
    error = "cannot open the decoder (" + av_text(rc) + ")";
    return nullptr;
  }
  m.packet = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (!m.packet || !m.frame) {
    error = "out of memory";
    return nullptr;
  }
  m.time_base = av_q2d(st->time_base);
  const AVRational rate = av_guess_frame_rate(m.format, st, nullptr);
  if (rate.num > 0 && rate.den > 0) {
    const double fps = av_q2d(rate);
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
    int rc = avcodec_receive_frame(m.codec, m.frame);
    if (rc == 0) {
      if (m.frame->width != width_ || m.frame->height != height_) {
        // A stream that changes its picture size mid-way is not something a promo clip does.
        error_ = fmt::format("picture size changed to {} x {}", m.frame->width, m.frame->height);
        return false;
      }
      m.scale = sws_getCachedContext(m.scale, width_, height_, static_cast<AVPixelFormat>(m.frame->format), width_,
                                     height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!m.scale) {
        error_ = "cannot convert its pixel format";
        return false;
      }
      out.width = width_;
      out.height = height_;
      out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
      std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      int dst_pitch[4] = {width_ * 4, 0, 0, 0};
      sws_scale(m.scale, m.frame->data, m.frame->linesize, 0, height_, dst, dst_pitch);
      const std::int64_t ts = m.frame->best_effort_timestamp;
      double pts = ts == AV_NOPTS_VALUE ? m.last_pts + m.frame_step : ts * m.time_base;
      if (!(pts > m.last_pts)) pts = m.last_pts + m.frame_step;  // keep presentation times rising
      if (m.last_pts < 0 && pts < 0) pts = 0;
      m.last_pts = pts;
      out.pts = pts;
      av_frame_unref(m.frame);
      return true;
    }
    if (rc == AVERROR_EOF) {
      m.ended = true;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) {
      error_ = "decode error (" + av_text(rc) + ")";
      return false;
    }
    if (m.draining) {
      m.ended = true;
      return false;
    }
    // The decoder wants input: the next packet of our stream, or the end.
    for (;;) {
      rc = av_read_frame(m.format, m.packet);
      if (rc < 0) {
        avcodec_send_packet(m.codec, nullptr);
        m.draining = true;
        break;
      }
      if (m.packet->stream_index != m.stream) {
        av_packet_unref(m.packet);
        continue;
      }
      rc = avcodec_send_packet(m.codec, m.packet);
      av_packet_unref(m.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        error_ = "decode error (" + av_text(rc) + ")";
        return false;
      }
      break;
    }
  }
}

bool VideoDecoder::rewind() {
  Impl& m = *impl_;
  if (failed()) return false;
  const int rc = av_seek_frame(m.format, m.stream, 0, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error_ = "cannot go back to the start (" + av_text(rc) + ")";
    return false;
  }
  avcodec_flush_buffers(m.codec);
  m.draining = false;
  m.ended = false;
  m.last_pts = -1;
  return true;
}

}  // namespace engine
