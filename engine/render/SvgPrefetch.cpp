#include "engine/render/SvgPrefetch.h"

#include <algorithm>

#include <SDL_thread.h>

#include "engine/render/SvgRaster.h"

namespace engine::render_detail {

SvgPrefetch::~SvgPrefetch() {
  cancel();
  if (worker_) SDL_WaitThread(worker_, nullptr);
}

std::unique_ptr<SoftImage> SvgPrefetch::rasterise(const Job& job) {
  auto image = std::make_unique<SoftImage>();
  if (!rasterise_svg(job.asset->svg, job.width, job.height, *image)) return nullptr;
  return image;
}

std::deque<SvgPrefetch::Job>::iterator SvgPrefetch::find(const SpriteAsset* asset, int level) {
  return std::find_if(jobs_.begin(), jobs_.end(),
                      [&](const Job& j) { return j.asset.get() == asset && j.level == level; });
}

bool SvgPrefetch::has(const SpriteAsset* asset, int level) const {
  std::lock_guard lock(mutex_);
  return std::any_of(jobs_.begin(), jobs_.end(),
                     [&](const Job& j) { return j.asset.get() == asset && j.level == level; });
}

bool SvgPrefetch::add(std::shared_ptr<const SpriteAsset> asset, int level, int width, int height,
                      std::uint32_t stamp) {
  std::unique_lock lock(mutex_);
  if (auto it = find(asset.get(), level); it != jobs_.end()) {
    it->stamp = stamp;
    return false;
  }
  jobs_.emplace_back(std::move(asset), level, width, height, stamp);
  if (!worker_busy_) {
    // The previous worker has run out of work and is ending (or never started).
    if (worker_) {
      SDL_Thread* ending = worker_;
      worker_ = nullptr;
      lock.unlock();
      SDL_WaitThread(ending, nullptr);
      lock.lock();
    }
    // Without a thread the queued pictures are rasterised by the draws that take them.
    worker_ = SDL_CreateThread(&SvgPrefetch::run_worker, "svg-prefetch", this);
    worker_busy_ = worker_ != nullptr;
  }
  return true;
}

int SvgPrefetch::run_worker(void* self) {
  static_cast<SvgPrefetch*>(self)->run();
  return 0;
}

bool SvgPrefetch::run_next(std::unique_lock<std::mutex>& lock) {
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.state == Job::State::queued; });
  if (it == jobs_.end()) return false;
  it->state = Job::State::running;
  // Other jobs may be added or taken meanwhile, which moves deque elements: the work is copied
  // out and its entry found again by identity afterwards.
  const Job work(it->asset, it->level, it->width, it->height);
  lock.unlock();
  std::unique_ptr<SoftImage> image = rasterise(work);
  lock.lock();
  if (auto done = find(work.asset.get(), work.level); done != jobs_.end()) {
    done->image = std::move(image);
    done->state = Job::State::done;
  }
  changed_.notify_all();
  return true;
}

void SvgPrefetch::run() {
  std::unique_lock lock(mutex_);
  while (run_next(lock)) {
  }
  worker_busy_ = false;
}

std::optional<SvgPrefetch::Result> SvgPrefetch::take(const SpriteAsset* asset, int level) {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto it = find(asset, level);
    if (it == jobs_.end()) return std::nullopt;
    if (it->state == Job::State::done) {
      Result r{std::move(it->image)};
      jobs_.erase(it);
      return r;
    }
    // Not begun: it is made here, first in the queue. Being made by the worker: the caller makes
    // the pictures queued after it meanwhile (the next draws want them), or waits.
    if (it->state == Job::State::queued) std::rotate(jobs_.begin(), it, it + 1);
    if (!run_next(lock)) changed_.wait(lock);
  }
}

template <class Pick>
void SvgPrefetch::drop_jobs(std::unique_lock<std::mutex>& lock, Pick drop) {
  // A job being rasterised stays until it ends (its asset must outlive the rasterisation).
  std::erase_if(jobs_, [&](const Job& j) { return drop(j) && j.state != Job::State::running; });
  const auto dropped_running = [&] {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const Job& j) { return drop(j) && j.state == Job::State::running; });
  };
  changed_.wait(lock, [&] { return !dropped_running(); });
  std::erase_if(jobs_, drop);
}

void SvgPrefetch::cancel() {
  std::unique_lock lock(mutex_);
  drop_jobs(lock, [](const Job&) { return true; });
}

void SvgPrefetch::cancel_except(std::uint32_t stamp) {
  std::unique_lock lock(mutex_);
  drop_jobs(lock, [stamp](const Job& j) { return j.stamp != stamp; });
}

std::size_t SvgPrefetch::queued() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace engine::render_detail
