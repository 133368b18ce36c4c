#pragma once
// How a field type is read from scene data and copied with a template. Core types live here;
// modules add their own (sprites, colours, clips) by specialising FieldTraits next to the type.

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class SceneObject;
class Component;
class TypeInfo;

// What a field reader may ask of the scene file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Object with that id in the same file (nullptr when unknown).
  virtual SceneObject* object_by_id(std::string_view id) = 0;
  // Root of the template file content/prefabs/<name>.json (loaded once; nullptr when it fails).
  virtual SceneObject* prefab(std::string_view name) = 0;
  // Checks a content-relative asset path; returns false with a reason when it is missing or unsafe.
  virtual bool check_asset(std::string_view path, std::string& error) = 0;
  virtual const std::filesystem::path& content_root() const = 0;
};

// Maps objects and components of a copied tree to their copies.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original` when it lies inside the copied tree, else `original` itself.
  virtual Object* remap(Object* original) const = 0;
};

template <class T, class = void>
struct FieldTraits;  // no reader for this type: register_type fails to compile
// A FieldTraits may also offer `static Json write(const T&)`, the value as scene data; the registry
// uses it to list each field's default for the content tools.

namespace detail {
template <class T, class = void> struct HasWrite : std::false_type {};
template <class T>
struct HasWrite<T, std::void_t<decltype(FieldTraits<T>::write(std::declval<const T&>()))>> : std::true_type {};
bool read_number(const Json& j, double& out, std::string& err);
bool read_vector(const Json& j, int n, glm::vec4& out, std::string& err);
// Resolves "@id", "@id:Type" or "prefab:name" to an object and optional component type name.
bool read_reference(const Json& j, LoadContext& ctx, SceneObject*& object, std::string& component_type,
                    std::string& err);
// `v` as the shortest decimal that reads back as the same float (0.1f is written 0.1).
double float_value(float v);
// The component named by a reference: of `component_type` when given, else the first that `matches`.
Component* component_for_reference(SceneObject& object, const std::string& component_type,
                                    bool (*matches)(Component*), std::string& err);
}  // namespace detail

template <>
struct FieldTraits<int> {
  static std::string kind() { return "int"; }
  static bool read(const Json& j, int& v, LoadContext&, std::string& err);
  static void copy(const int& a, int& b, const CopyContext&) { b = a; }
  static Json write(const int& v) { return v; }
};
template <>
struct FieldTraits<float> {
  static std::string kind() { return "float"; }
  static bool read(const Json& j, float& v, LoadContext&, std::string& err);
  static void copy(const float& a, float& b, const CopyContext&) { b = a; }
  static Json write(const float& v) { return detail::float_value(v); }
};
template <>
struct FieldTraits<bool> {
  static std::string kind() { return "bool"; }
  static bool read(const Json& j, bool& v, LoadContext&, std::string& err);
  static void copy(const bool& a, bool& b, const CopyContext&) { b = a; }
  static Json write(const bool& v) { return v; }
};
template <>
struct FieldTraits<std::string> {
  static std::string kind() { return "string"; }
  static bool read(const Json& j, std::string& v, LoadContext&, std::string& err);
  static void copy(const std::string& a, std::string& b, const CopyContext&) { b = a; }
  static Json write(const std::string& v) { return v; }
};
template <>
struct FieldTraits<glm::vec2> {
  static std::string kind() { return "vec2"; }
  static bool read(const Json& j, glm::vec2& v, LoadContext&, std::string& err);
  static void copy(const glm::vec2& a, glm::vec2& b, const CopyContext&) { b = a; }
  static Json write(const glm::vec2& v) { return Json::array({detail::float_value(v.x), detail::float_value(v.y)}); }
};
template <>
struct FieldTraits<glm::vec3> {
  static std::string kind() { return "vec3"; }
  static bool read(const Json& j, glm::vec3& v, LoadContext&, std::string& err);
  static void copy(const glm::vec3& a, glm::vec3& b, const CopyContext&) { b = a; }
  static Json write(const glm::vec3& v) { return Json::array({detail::float_value(v.x), detail::float_value(v.y), detail::float_value(v.z)}); }
};

// References to objects and components: "@id", "@id:Type" or "prefab:name"; null clears.
template <class T>
struct FieldTraits<Ref<T>> {
  static std::string kind() {
    if constexpr (std::is_same_v<T, SceneObject>) return "SceneObject"; else return "component reference";
  }
  static bool read(const Json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) { v = nullptr; return true; }
    SceneObject* object = nullptr;
    std::string type;
    if (!detail::read_reference(j, ctx, object, type, err)) return false;
    if constexpr (std::is_same_v<T, SceneObject>) {
      if (!type.empty()) { err = "expected an object reference, got a component reference"; return false; }
      v = object;
    } else {
      Component* c = detail::component_for_reference(
          *object, type, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, err);
      T* t = dynamic_cast<T*>(c);
      if (!t) { if (err.empty()) err = "the referenced component has the wrong type"; return false; }
      v = t;
    }
    return true;
  }
  static void copy(const Ref<T>& a, Ref<T>& b, const CopyContext& ctx) {
    T* t = a.get();
    b = t ? static_cast<T*>(ctx.remap(t)) : nullptr;
  }
};

template <class U>
struct FieldTraits<std::vector<U>> {
  static std::string kind() { return "list of " + FieldTraits<U>::kind(); }
  static bool read(const Json& j, std::vector<U>& v, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) { err = "expected a list"; return false; }
    std::vector<U> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<U>::read(j[i], out[i], ctx, err)) { err = "item " + std::to_string(i) + ": " + err; return false; }
    }
    v = std::move(out);
    return true;
  }
  static void copy(const std::vector<U>& a, std::vector<U>& b, const CopyContext& ctx) {
    b.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) FieldTraits<U>::copy(a[i], b[i], ctx);
  }
};

}  // namespace engine
