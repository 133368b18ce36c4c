#pragma once
// The live components of one kind, in creation order, for the animate phase to visit without
// walking the scene.

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine::anim_detail {

template <class T>
class LiveList {
 public:
  void add(T* item) { items_.push_back(item); }
  void remove(T* item) { std::erase(items_, item); }
  const std::vector<T*>& items() const { return items_; }

  // Visits every item alive when the visit began, skipping those destroyed on the way (a hook
  // called from `f` may destroy objects). Not re-entrant.
  template <class F> void for_each(F&& f) {
    if (items_.empty()) return;
    snapshot_.assign(items_.begin(), items_.end());
    for (const Ref<T>& ref : snapshot_) {
      if (T* item = ref.get()) f(*item);
    }
    snapshot_.clear();
  }

 private:
  std::vector<T*> items_;
  std::vector<Ref<T>> snapshot_;
};

}  // namespace engine::anim_detail
