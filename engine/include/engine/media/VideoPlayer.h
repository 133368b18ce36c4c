#pragma once
// VideoPlayer: plays the video stream of a clip from content/ or of a local file into a picture
// (a dynamic sprite) that an Image shows. Sound tracks are not played.
//
// Promises:
// - Playback follows game time at the file's own frame rate and loops when `loop` is set.
// - Decoding never holds up a frame: in windowed play a worker thread loads the decoding library,
//   opens the source and decodes ahead into a small bounded queue (a source that cannot be opened
//   shows as can_play() turning false a few frames later); headless (and in tests) frames are decoded on the main thread as they fall due,
//   so a run is the same on any machine.
// - A missing, broken or oversized file logs one warning, leaves the player unprepared and changes
//   nothing on screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/media/VideoDecoder.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace ui {
class Image;
}

enum class VideoSource { clip = 0, url = 1 };

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;
  static void reflect(TypeBuilder<VideoPlayer>& t);

  // Scene fields, under these names.
  int source = 0;              // "source": 0 the clip, 1 the url
  std::string clip;            // "clip": content-relative video
  std::string url;             // "url": a local file path (a downloaded video in the data folder)
  bool loop = true;            // "loop"
  bool play_on_awake = false;  // "play_on_awake"
  Ref<ui::Image> target;       // "target": the Image whose sprite shows the frames while playing

  VideoSource video_source() const { return source == 1 ? VideoSource::url : VideoSource::clip; }
  void set_source(VideoSource s) { source = static_cast<int>(s); }

  // Opens the current source (if it changed) and plays from the current time. Ignored with a
  // warning while the object is inactive.
  void play();
  // Stops and goes back to the start; the picture keeps its last frame.
  void stop();
  void pause();
  bool is_playing() const { return playing_; }
  // True once the first frame of the current source is decoded and shown.
  bool is_prepared() const { return prepared_; }
  // False once the current source was found unplayable (missing, broken, too large).
  bool can_play() const { return !broken_; }
  // Playback position in seconds; setting it seeks (0 restarts).
  double time() const { return clock_; }
  void set_time(double seconds);

  // The picture the frames are drawn into (invalid before the first frame).
  const Sprite& texture() const { return texture_; }
  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  // The frame on show, RGBA top row first (empty before the first frame).
  const std::vector<std::uint8_t>& frame_rgba() const { return frame_.rgba; }

  // Windowed play decodes on worker threads; off (the default) decodes on the main thread.
  static void set_background_decoding(bool on);
  static bool background_decoding();

  void on_loaded() override;
  void awake() override;
  void on_disable() override;
  void on_destroy() override;
  void update() override;

  struct Feed;

 private:
  bool open_source();
  void warn_cannot_play(const std::string& why) const;
  void close();
  void show(VideoFrame&& f);
  // Shows the latest frame due at `t` (the first frame at once, before anything is shown).
  void update_frame_at(double t);

  std::unique_ptr<Feed> feed_;
  std::string opened_;  // the source the feed was opened from
  VideoFrame frame_;
  Sprite texture_;
  double clock_ = 0;
  bool playing_ = false;
  bool prepared_ = false;
  bool broken_ = false;  // the opened source failed; not retried until the source changes
};

// Registers VideoPlayer (safe twice).
void register_media_types();

}  // namespace engine
