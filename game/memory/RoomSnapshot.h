#pragma once
// The live side of a room's memory: which objects of the room it keeps (every character and
// movable prop, and every component that is `Remembered`), named by their paths as the scene
// loaded, and the two ways between the room and its record: `capture` reads the room as it
// stands, `apply` puts a record back.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/memory/RoomRecord.h"

namespace game::memory {

class RoomSnapshot {
 public:
  // Names every object of the active scene (active or not) by its path and takes the kept ones.
  // Call it once the room's behaviours have started and before anything is moved. `scroll` is
  // the room's scroll, when it has one.
  void index_scene(engine::ui::ScrollRect* scroll);

  RoomRecord capture() const;

  struct Applied {
    int objects = 0;
    int props = 0;
    int gone = 0;     // kept objects done away with again, as the child had done
    int skipped = 0;  // entries naming an object, parent or prop the room does not have
  };
  // Puts back every entry whose object (and parent) the room still has; the rest stay as the
  // scene placed them. What the record says is gone is hidden at once and destroyed at the end
  // of the frame (and read as gone meanwhile). Everything is looked up before anything changes.
  Applied apply(const RoomRecord& record);

  std::size_t kept_objects() const { return objects_.size(); }
  std::size_t kept_props() const { return props_.size(); }
  engine::SceneObject* find(std::string_view path) const;
  // Whether any kept body still moves (faster than a resting item).
  bool anything_moving() const;

 private:
  struct Kept {
    engine::Ref<engine::SceneObject> object;
    std::string path;
  };
  struct KeptProp {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Component> component;
    std::string path;
  };
  const std::string* path_of(const engine::SceneObject* o) const;
  // Whether `o` or one of its parents is destroyed at the end of this frame by `apply`.
  bool leaving(const engine::SceneObject& o) const;

  std::unordered_map<std::string, engine::Ref<engine::SceneObject>> by_path_;
  std::unordered_map<std::uint64_t, std::string> path_by_id_;
  std::vector<Kept> objects_;
  std::vector<KeptProp> props_;
  engine::Ref<engine::ui::ScrollRect> scroll_;
  std::unordered_set<std::uint64_t> leaving_markers_;  // panel markers destroyed at the end of this frame
  std::unordered_set<std::uint64_t> leaving_objects_;  // kept objects `apply` destroyed, gone at the end of this frame
};

}  // namespace game::memory
