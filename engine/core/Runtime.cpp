#include "engine/core/Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace detail {

std::size_t next_runtime_slot() {
  static std::atomic<std::size_t> next{1};  // ids only: every runtime shares the numbering
  const std::size_t id = next.fetch_add(1, std::memory_order_relaxed);
  if (id >= max_runtime_slots) {
    std::fprintf(stderr, "engine: more than %zu per-runtime variables; raise max_runtime_slots\n", max_runtime_slots);
    std::abort();
  }
  return id;
}

// Destroys the world's objects while every other piece of state still exists (World.cpp).
void tear_down_world();

}  // namespace detail

Runtime::Runtime() {
  Runtime* none = nullptr;
  current_.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

Runtime::~Runtime() {
  {
    Use use(*this);
    detail::tear_down_world();
    // Newest first; a destructor that reaches state already dropped makes it again, and that
    // copy is dropped in turn.
    for (;;) {
      Made m;
      {
        std::lock_guard lock(made_mutex_);
        if (made_.empty()) break;
        m = made_.back();
        made_.pop_back();
      }
      void* p = slots_[m.id].exchange(nullptr, std::memory_order_acq_rel);
      if (p) m.drop(p);
    }
  }
  Runtime* self = this;
  current_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void* Runtime::make_slot_impl(std::size_t id, FunctionRef make, void (*drop)(void*)) {
  std::unique_lock lock(made_mutex_);
  if (void* p = slots_[id].load(std::memory_order_acquire)) return p;
  // Made outside the lock: a constructor may reach other per-runtime state.
  lock.unlock();
  void* made = make();
  lock.lock();
  if (void* p = slots_[id].load(std::memory_order_acquire)) {
    // Another thread, or a constructor reaching its own slot, made it first.
    lock.unlock();
    drop(made);
    return p;
  }
  made_.push_back({id, drop});
  slots_[id].store(made, std::memory_order_release);
  return made;
}

void Runtime::no_runtime() {
  std::fputs("engine: state was used with no runtime current (make an engine::Runtime first)\n", stderr);
  std::abort();
}

}  // namespace engine
