/*
 * Gives each Object a slot in the current runtime's table when it is constructed and takes it back
 * on destruction. A handle pairs the slot's index with its generation, so resolving a handle to a
 * destroyed object gives nullptr even after the slot has been reused.
 */
#include "engine/core/Object.h"

#include <vector>

#include "ObjectTable.h"
#include "engine/core/Runtime.h"

namespace engine::detail {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Slots {
  std::vector<Slot> slots{1};  // slot 0 is the null handle
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

constinit PerRuntime<Slots> table_value;

Slots& table() {
  return *table_value;
}

}  // namespace

Object* resolve(Handle h) {
  const Slots& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  // If slot 5 is freed at generation 1 it moves to 2, so the old handle {5, 1} no longer matches
  // the slot's next object.
  return s.generation == h.generation ? s.object : nullptr;
}

Handle register_object(Object* object) {
  Slots& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void unregister_object(Handle h) {
  Slots& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return;
  Slot& s = t.slots[h.index];
  // A handle that is already out of date changes nothing, so a slot is not put on the free list
  // twice.
  if (s.generation != h.generation) return;
  s.object = nullptr;
  ++s.generation;  // every old handle to this slot now resolves to nullptr
  t.free.push_back(h.index);
  --t.live;
}

std::size_t live_object_count() { return table().live; }

}  // namespace engine::detail

namespace engine {

Object::Object() : handle_(detail::register_object(this)) {}
Object::~Object() { detail::unregister_object(handle_); }

}  // namespace engine
