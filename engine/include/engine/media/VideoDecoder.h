#pragma once
// Decodes the video stream of a local MP4 (or other ISO media) file into RGBA frames with FFmpeg.
//
// Rules this module keeps:
// - Only local files; FFmpeg may open no other file or protocol (no external references).
// - Files, pictures and rates past the limits below are refused at open, with the reason.
// - A decoder is used by one thread at a time; nothing here is shared between decoders.
// - FFmpeg is loaded when first needed; without it every open fails ("video decoding is
//   unavailable") after one warning for the whole process.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoLimits {
  std::uintmax_t max_file_bytes = 64ull * 1024 * 1024;  // larger files are refused unread
  int max_width = 1920;                                 // decoded picture size
  int max_height = 1080;
};

struct VideoFrame {
  double pts = 0;                  // presentation time in seconds from the stream's start
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first, opaque
};

class VideoDecoder {
 public:
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens `file` and its first video stream; nullptr with `error` set when the file is missing,
  // too large, not a video container, without a video stream, of a codec we cannot decode, or
  // larger than the limits.
  static std::unique_ptr<VideoDecoder> open(const std::filesystem::path& file, std::string& error,
                                            const VideoLimits& limits = {});

  // True when FFmpeg's libraries could be loaded (the first call loads them; a failure is logged
  // once per process and open() then refuses every file).
  static bool available();
  // The shared libraries available() opens, each as the SONAMEs tried in order.
  static std::vector<std::vector<std::string>> optional_libraries();

  int width() const { return width_; }
  int height() const { return height_; }
  // Frames per second as the file states it (25 when it states none).
  double frame_rate() const { return frame_rate_; }

  // Decodes the next frame in presentation order into `out`; false at the end of the stream or on
  // a decode error (failed() then tells which, error() why).
  bool next(VideoFrame& out);
  // Back to the first frame; false when the file cannot seek (failed() is then true).
  bool rewind();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  struct Impl;

 private:
  VideoDecoder();
  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  double frame_rate_ = 25;
  std::string error_;
};

}  // namespace engine
