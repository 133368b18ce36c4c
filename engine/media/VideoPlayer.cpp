#include "engine/media/VideoPlayer.h"

// A Feed hands out frames in presentation order; looping adds the clip's length to the times of
// later rounds, so the player only ever compares a rising frame time with its clock. The threaded
// feed runs the same decoding loop on a worker that stays at most `queue_frames` ahead.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
PerRuntime<bool> g_background{false};  // set and read on the main thread only
constexpr std::size_t queue_frames = 4;
constexpr int max_catch_up = 8;  // frames decoded in one game frame before the player skips ahead
}  // namespace

// Decodes in order, looping when asked.
class LoopingDecoder {
 public:
  LoopingDecoder(std::unique_ptr<VideoDecoder> d, bool loop) : d_(std::move(d)), loop_(loop) {}
  // The next frame; false at the end (no loop) or on failure (error() is then set).
  bool next(VideoFrame& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (d_->next(out)) {
        out.pts += offset_;
        last_ = out.pts;
        any_ = true;
        return true;
      }
      if (d_->failed() || !loop_ || !any_) return false;
      // End of a round: the next round starts one frame step after the last frame.
      offset_ = last_ + 1.0 / d_->frame_rate();
      if (!d_->rewind()) return false;
    }
    return false;
  }
  const std::string& error() const { return d_->error(); }

 private:
  std::unique_ptr<VideoDecoder> d_;
  bool loop_;
  double offset_ = 0;
  double last_ = 0;
  bool any_ = false;
};

struct VideoPlayer::Feed {
  // Decodes on the calling thread, as frames are taken.
  Feed(std::unique_ptr<VideoDecoder> d, bool loop) : threaded(false) { decoder.emplace(std::move(d), loop); }
  // Loads the decoding library, opens the file and decodes on a worker, so neither holds up a frame.
  Feed(std::filesystem::path file, bool loop) : threaded(true) {
    worker = std::thread([this, file = std::move(file), loop] {
      if (!open_on_worker(file, loop)) return;
      run();
    });
  }
  ~Feed() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      wake.notify_all();
      worker.join();
    }
  }

  // The next frame if one is ready: always on the main thread, or from the worker's queue.
  // `ended` turns true when no frame will ever come again.
  bool take(VideoFrame& out, bool& ended) {
    if (!threaded) {
      if (decoder->next(out)) return true;
      ended = true;
      error = decoder->error();
      return false;
    }
    std::lock_guard lock(mutex);
    if (!queue.empty()) {
      out = std::move(queue.front());
      queue.pop_front();
      wake.notify_all();
      return true;
    }
    if (finished) {
      ended = true;
      return false;
    }
    return false;
  }

  bool open_on_worker(const std::filesystem::path& file, bool loop) {
    std::string why;
    // Without the library its loader's one warning has said it all.
    auto d = VideoDecoder::available() ? VideoDecoder::open(file, why) : nullptr;
    std::lock_guard lock(mutex);
    if (!d) {
      finished = true;
      open_failed = true;
      error = why;  // empty when the library is missing
      return false;
    }
    decoder.emplace(std::move(d), loop);
    return true;
  }

  void run() {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || queue.size() < queue_frames; });
        if (stopping) return;
      }
      VideoFrame f;
      const bool ok = decoder->next(f);
      std::lock_guard lock(mutex);
      if (!ok) {
        finished = true;
        error = decoder->error();
        return;
      }
      queue.push_back(std::move(f));
    }
  }

  std::optional<LoopingDecoder> decoder;  // set before the worker's loop; the main thread never reads it then
  bool threaded;
  std::thread worker;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<VideoFrame> queue;
  bool stopping = false;
  bool finished = false;
  bool open_failed = false;  // the worker could not open the source (error says why, if anything)
  std::string error;
  std::optional<VideoFrame> pending;  // main thread: the next frame, not yet due
};

void VideoPlayer::set_background_decoding(bool on) { g_background = on; }
bool VideoPlayer::background_decoding() { return *g_background; }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::reflect(TypeBuilder<VideoPlayer>& t) {
  t.field("source", &VideoPlayer::source)
      .field("clip", &VideoPlayer::clip)
      .field("url", &VideoPlayer::url)
      .field("loop", &VideoPlayer::loop)
      .field("play_on_awake", &VideoPlayer::play_on_awake)
      .field("target", &VideoPlayer::target);
}

void VideoPlayer::on_loaded() {
  if (source != 0 && source != 1) {
    log::warningf("{}: source {} is neither 0 (clip) nor 1 (url); using the clip", describe(), source);
    source = 0;
  }
  if (!clip.empty()) {
    std::string why;
    if (!check_content_path(clip, why)) log::warningf("{}: clip \"{}\": {}", describe(), clip, why);
  }
}

void VideoPlayer::awake() {
  if (play_on_awake) play();
}

void VideoPlayer::on_disable() { playing_ = false; }

void VideoPlayer::on_destroy() { close(); }

void VideoPlayer::close() {
  feed_.reset();
  opened_.clear();
}

bool VideoPlayer::open_source() {
  const bool from_clip = video_source() == VideoSource::clip;
  const std::string key = (from_clip ? "clip:" : "url:") + (from_clip ? clip : url);
  if (feed_ && opened_ == key) return true;
  if (broken_ && opened_ == key) return false;
  close();
  opened_ = key;
  prepared_ = false;
  broken_ = true;
  std::filesystem::path file;
  if (from_clip) {
    std::string why;
    if (clip.empty() || !check_content_path(clip, why)) {
      log::warningf("{}: cannot play clip \"{}\": {}", describe(), clip, clip.empty() ? "no clip set" : why);
      return false;
    }
    file = Project::content_root() / clip;
  } else {
    if (url.empty()) {
      log::warningf("{}: cannot play: no url set", describe());
      return false;
    }
    file = url;
  }
  broken_ = false;
  if (*g_background) {
    // Windowed play: a failure to open shows when the worker gives up (see update_frame_at).
    feed_ = std::make_unique<Feed>(std::move(file), loop);
    return true;
  }
  // Without FFmpeg the one warning of its loader has said it all; the player stays unprepared.
  broken_ = true;
  if (!VideoDecoder::available()) return false;
  std::string why;
  auto decoder = VideoDecoder::open(file, why);
  if (!decoder) {
    warn_cannot_play(why);
    return false;
  }
  feed_ = std::make_unique<Feed>(std::move(decoder), loop);
  broken_ = false;
  return true;
}

void VideoPlayer::warn_cannot_play(const std::string& why) const {
  log::warningf("{}: cannot play \"{}\": {}", describe(), video_source() == VideoSource::clip ? clip : url, why);
}

void VideoPlayer::play() {
  if (!object().active_in_hierarchy()) {
    log::warningf("{}: play() while the object is inactive is ignored", describe());
    return;
  }
  if (!open_source()) {
    playing_ = false;
    return;
  }
  playing_ = true;
  if (!prepared_) update_frame_at(clock_);
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
  playing_ = false;
  clock_ = 0;
  close();
  prepared_ = false;
}

void VideoPlayer::set_time(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  clock_ = seconds;
  // Seeking restarts the feed; frames before the new time are passed over as they come.
  const bool was_playing = playing_;
  close();
  prepared_ = false;
  if (was_playing && open_source()) update_frame_at(clock_);
}

void VideoPlayer::update() {
  if (!playing_ || !feed_) return;
  // The clock starts with the first frame shown, however long the source took to open.
  if (prepared_) clock_ += Time::delta_time();
  update_frame_at(clock_);
}

void VideoPlayer::update_frame_at(double t) {
  Feed& f = *feed_;
  std::optional<VideoFrame> due;
  for (int i = 0; i < max_catch_up; ++i) {
    if (!f.pending) {
      VideoFrame next;
      bool ended = false;
      if (!f.take(next, ended)) {
        if (ended) {
          playing_ = false;
          if (f.open_failed) {
            if (!f.error.empty()) warn_cannot_play(f.error);
            broken_ = true;
            feed_.reset();  // the source stays marked broken until it changes
            return;
          }
          if (!f.error.empty()) log::warningf("{}: playback stopped: {}", describe(), f.error);
        }
        break;
      }
      f.pending = std::move(next);
    }
    // The first frame shows at once; later ones when their time has come.
    if (prepared_ && !due && f.pending->pts > t) break;
    if (due && f.pending->pts > t) break;
    due = std::move(f.pending);
    f.pending.reset();
  }
  if (due) show(std::move(*due));
}

void VideoPlayer::show(VideoFrame&& f) {
  frame_ = std::move(f);
  TextureCache& cache = ui::textures();
  if (!texture_.valid() || texture_.native_size() != glm::vec2(frame_.width, frame_.height))
    texture_ = cache.create_dynamic("video:" + std::to_string(id()), frame_.width, frame_.height);
  if (texture_.valid()) cache.update_pixels(texture_, frame_.rgba.data(), frame_.width * 4);
  prepared_ = true;
  if (ui::Image* image = target.get()) image->sprite = texture_;
}

void register_media_types() { register_type<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
