#pragma once
// Overrides of scene fields from configuration (--config): {"field": value, ...} applied to one
// component through its registered fields. Values may not reference objects.

#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

// Sets each named field of `target`; returns the problems (unknown field, wrong value), each also logged.
std::vector<std::string> apply_field_overrides(Component& target, const Json& values);

}  // namespace engine
