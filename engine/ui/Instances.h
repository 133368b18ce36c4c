#pragma once
// Every live component of one type, in creation order: the frame walks these lists instead of
// searching all objects with a cast per component. Entries are added by constructors and
// removed by destructors; template and inactive ones stay listed (callers check activity).

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine::ui::detail {

template <typename T>
class Instances {
 public:
  static void add(T* t) { list().push_back(t); }
  static void remove(T* t) {
    // Found, not made: a component outliving its runtime's list (a cached template) has no entry.
    std::vector<T*>* l = list_.find();
    if (!l) return;
    if (auto it = std::find(l->begin(), l->end(), t); it != l->end()) l->erase(it);
  }
  static const std::vector<T*>& all() { return list(); }

 private:
  static std::vector<T*>& list() { return *list_; }
  static inline PerRuntime<std::vector<T*>> list_;
};

}  // namespace engine::ui::detail
