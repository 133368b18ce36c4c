#pragma once
// The values that scene data may leave out: what a new object, transform and component of each
// registered type start with. The content formatter (scripts/format_content) drops values equal
// to these; `playrooms --dump-defaults` prints them.

#include <nlohmann/json.hpp>

namespace engine {

// {"object": {...}, "transform": {...}, "components": {"Image": {"enabled": true, "fields": {...}}}}
// Fields whose type has no scene-data writer are left out.
// Call after every type is registered.
nlohmann::json content_defaults();

}  // namespace engine
