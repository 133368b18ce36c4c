#pragma once
// The single argument an operation, message or persistent call may take.

#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

using Value = std::variant<std::monostate, int, float, bool, std::string, glm::vec2, Ref<SceneObject>>;

enum class ValueKind { none, int_, float_, bool_, string, vec2, object };

inline ValueKind kind_of(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* value_kind_name(ValueKind k);

}  // namespace engine
