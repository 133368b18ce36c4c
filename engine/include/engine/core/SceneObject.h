#pragma once
// A scene object: name, tag, layer, active flag, a transform, ordered components and children.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class TypeInfo;

// Which set an object's tree belongs to.
enum class ObjectSet { scene, persistent, templates };

class SceneObject : public Object {
 public:
  // Creates an active, empty root object in the active scene (owned by the world).
  static SceneObject* create(std::string name, SceneObject* parent = nullptr);
  // Creates a root in the template set: inactive, no hooks run until it is moved into a scene.
  // Used by builders (scene loading, template copies) that set fields before objects wake.
  static SceneObject* create_detached(std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool active_self() const { return active_self_; }
  // Active itself and every ancestor active (templates never are).
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Runs on_enable/on_disable hooks of the subtree at once; routines of a deactivated subtree end.
  void set_active(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return transform_.parent(); }
  SceneObject* root();
  ObjectSet set() const;
  bool is_template() const { return set() == ObjectSet::templates; }
  // Destroy was requested; the object still exists until the end of the frame.
  bool is_destroying() const { return destroying_; }

  // Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T> T* get_component() const;
  // The first component of that type; throws MissingComponent when there is none.
  template <class T> T& get() const;
  template <class T> std::vector<T*> get_components() const;
  // Components of that type on this object and its descendants (inactive ones when asked), hierarchy order.
  template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T> T* get_component_in_children(bool include_inactive = false) const;
  template <class T> T* get_component_in_parent() const;
  Component* get_component(std::string_view type_name) const;
  // Adds a component; it wakes and is enabled at once when the object is active.
  template <class T> T& add_component();
  Component* add_component(std::string_view type_name);

  // Calls the routine or operation `name` on every behaviour here that has one; returns how many did.
  int send_message(std::string_view name, const Value& arg = {});

  // Lookups over active objects of the active scene, then the persistent set, in hierarchy order.
  static SceneObject* find(std::string_view name_or_path);
  static SceneObject* find_with_tag(std::string_view tag);
  static std::vector<SceneObject*> find_objects_with_tag(std::string_view tag);
  template <class T> static T* find_object_of_type();
  template <class T> static std::vector<T*> find_objects_of_type();

  // Visits active objects of the active scene, then the persistent set, in hierarchy order, until `f` returns false.
  static void visit_active(const std::function<bool(SceneObject*)>& f);

  // "Name (id)" for logs.
  std::string describe() const;

 private:
  friend class World;
  friend struct WorldAccess;
  friend struct BehaviourAccess;
  friend class Transform;
  friend class SceneLoader;
  explicit SceneObject(std::string name);
  Component* attach(std::unique_ptr<Component> c, const TypeInfo* type, unsigned behaviour_hooks);
  void refresh_active_in_hierarchy(bool notify);
  template <class T> void collect_in_children(std::vector<T*>& out, bool include_inactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroying_ = false;
  unsigned contact_hooks_ = 0;  // detail::BehaviourHook contact bits its behaviours override
  ObjectSet root_set_ = ObjectSet::scene;  // meaningful on roots
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/SceneObject.inl"
