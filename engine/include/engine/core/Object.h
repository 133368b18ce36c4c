#pragma once
// Identity of engine objects and the handles that refer to them without dangling.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when an empty or stale handle is dereferenced.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by get<T>() when an object has no component of that type.
class MissingComponent : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Slot index plus generation: a handle to a destroyed object never resolves again.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
// Live object for `h`, or nullptr once it has been destroyed.
Object* resolve(Handle h);
}  // namespace detail

// Base of scene objects and components: owns a handle slot for its lifetime.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  // A stable id for logs and maps (slot and generation packed).
  std::uint64_t id() const { return (std::uint64_t(handle_.generation) << 32) | handle_.index; }

 private:
  Handle handle_;
};

// A handle that turns null when its target is destroyed. `T` is SceneObject or a component type.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The target, or nullptr once it is destroyed (or when the ref is empty).
  T* get() const { return handle_ ? static_cast<T*>(detail::resolve(handle_)) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // The target; throws MissingReference when it is gone.
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* t = get();
    if (!t) throw MissingReference(handle_ ? "the referenced object has been destroyed" : "the reference is not set");
    return *t;
  }
  Handle handle() const { return handle_; }
  // True when both name the same target (two empty refs are equal).
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* t) const { return get() == t; }

 private:
  Handle handle_;
};

}  // namespace engine
