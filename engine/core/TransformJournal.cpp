/*
 * Collects the handles of watched transforms that changed, in one list per runtime. note() enters
 * a transform once, guarded by its noted_ flag, and take() resolves the handles, resets those
 * flags and empties the list. TransformAccess reaches the Transform members this needs.
 */
#include "TransformJournal.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::detail {
namespace {

constinit PerRuntime<std::vector<Handle>> entries_value;

std::vector<Handle>& entries() {
  return *entries_value;
}

}  // namespace

struct TransformAccess {
  static unsigned& watchers(Transform& t) { return t.watchers_; }
  static bool& noted(Transform& t) { return t.noted_; }
  static SceneObject& owner(Transform& t) { return t.owner_; }
};

void TransformJournal::watch(Transform& t) { ++TransformAccess::watchers(t); }

void TransformJournal::unwatch(Transform& t) {
  unsigned& n = TransformAccess::watchers(t);
  if (n > 0) --n;
}

void TransformJournal::note(Transform& t) {
  bool& noted = TransformAccess::noted(t);
  if (noted) return;
  noted = true;
  entries().push_back(TransformAccess::owner(t).handle());
}

void TransformJournal::take(std::vector<SceneObject*>& out) {
  out.clear();
  for (const Handle h : entries())
    if (auto* o = static_cast<SceneObject*>(resolve(h))) {
      // Without this reset note() would keep returning early, and later changes of this object
      // would go unreported.
      TransformAccess::noted(o->transform()) = false;
      out.push_back(o);
    }
  entries().clear();
}

}  // namespace engine::detail
