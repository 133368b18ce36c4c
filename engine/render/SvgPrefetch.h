#pragma once
// Pictures rasterised ahead of the frame that draws them, on one worker thread.
//
// When a scene is built, the pictures it will draw first are queued here at their drawn sizes;
// the worker rasterises them in order while the main thread runs the scene's first update. A draw
// that needs one takes it: finished, it is handed over; being rasterised, the draw waits for it;
// not begun, the draw takes it off the queue and rasterises it itself, as it would have without
// a queue. Nothing here touches the texture cache: results are handed over on the main thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/render/SoftRaster.h"
#include "engine/render/SpriteAsset.h"

struct SDL_Thread;

namespace engine::render_detail {

class SvgPrefetch {
 public:
  SvgPrefetch() = default;
  ~SvgPrefetch();  // drops the queue and waits for the picture being rasterised
  SvgPrefetch(const SvgPrefetch&) = delete;
  SvgPrefetch& operator=(const SvgPrefetch&) = delete;

  // Queues `asset`'s document at `width` x `height` pixels as size `level`, for the scene change
  // `stamp` (see cancel_except); false when that one is queued already (it takes the new stamp).
  bool add(std::shared_ptr<const SpriteAsset> asset, int level, int width, int height, std::uint32_t stamp = 0);
  bool has(const SpriteAsset* asset, int level) const;

  struct Result {
    std::unique_ptr<SoftImage> image;  // null when the document could not be rasterised
  };
  // The queued picture of `asset` at `level`, finished now if need be; nullopt when none is queued.
  // A picture the worker had not begun is rasterised by the caller's thread; while the worker
  // makes it, the caller makes the queued ones after it.
  std::optional<Result> take(const SpriteAsset* asset, int level);

  // Forgets every queued and finished picture; waits for the one being rasterised.
  void cancel();
  // The same for the pictures not queued with `stamp` (the new scene's stay).
  void cancel_except(std::uint32_t stamp);
  std::size_t queued() const;

 private:
  struct Job {
    Job(std::shared_ptr<const SpriteAsset> a, int l, int w, int h, std::uint32_t s = 0)
        : asset(std::move(a)), level(l), width(w), height(h), stamp(s) {}
    std::shared_ptr<const SpriteAsset> asset;
    int level = 0, width = 0, height = 0;
    std::uint32_t stamp = 0;
    enum class State { queued, running, done } state = State::queued;
    std::unique_ptr<SoftImage> image;
  };
  static std::unique_ptr<SoftImage> rasterise(const Job& job);
  static int run_worker(void* self);
  void run();
  // Makes the first queued picture (the lock is let go meanwhile); false when none is queued.
  bool run_next(std::unique_lock<std::mutex>& lock);
  std::deque<Job>::iterator find(const SpriteAsset* asset, int level);
  // Drops the jobs `drop` picks; waits for those among them being rasterised.
  template <class Pick>
  void drop_jobs(std::unique_lock<std::mutex>& lock, Pick drop);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  // An SDL thread, not a std::thread: SDL frees its per-thread state (the error text a failed
  // rasterisation sets) when its own threads end.
  SDL_Thread* worker_ = nullptr;
  bool worker_busy_ = false;  // the worker is between taking a job and ending
};

}  // namespace engine::render_detail
