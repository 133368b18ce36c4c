#pragma once
// Internal: the transforms some module watches that changed since it last looked.
//
// A module that mirrors transforms elsewhere (physics bodies) watches those transforms and takes
// the changed ones before it syncs, instead of reading every watched transform each time. A
// change of a parent counts as a change of each watched descendant. Entries are object handles,
// so an object deleted after its change is simply left out.

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::detail {

class TransformJournal {
 public:
  // Watches are counted: each watch needs its unwatch.
  static void watch(Transform& t);
  static void unwatch(Transform& t);
  // The objects whose watched transforms changed since the last take, each once, oldest first;
  // the journal is empty afterwards. The objects are alive when it returns.
  static void take(std::vector<SceneObject*>& out);
  // Called by Transform when a watched transform changes.
  static void note(Transform& t);
};

}  // namespace engine::detail
