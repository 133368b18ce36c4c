/*
 * Converts JSON values into typed fields and reports failures as text in err. The scalar and
 * vector readers share read_number, which admits finite numbers only. References are handled in
 * two steps: read_reference turns text into an object and an optional component type name, then
 * component_for_reference picks the component on that object. The FieldTraits readers shown here
 * assign the field only after their checks succeed, so a failed read keeps its previous value.
 */
#include "engine/core/FieldTraits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace detail {

bool read_number(const Json& j, double& out, std::string& err) {
  if (!j.is_number()) {
    err = "expected a number, got " + std::string(j.type_name());
    return false;
  }
  out = j.get<double>();
  // With NaN and infinity stopped here, callers can round and compare the result without testing
  // for them.
  if (!std::isfinite(out)) {
    err = "the number is not finite";
    return false;
  }
  return true;
}

// Goes through the shortest text that identifies the float, so 0.1f becomes the double 0.1 and not
// 0.10000000149011612, which a plain widening would give.
double float_value(float v) {
  char text[32];
  // One byte is held back because to_chars writes no terminator and strtod needs one.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, v);
  if (ec != std::errc()) return v;
  *end = '\0';
  return std::strtod(text, nullptr);
}

bool read_vector(const Json& j, int n, glm::vec4& out, std::string& err) {
  // Between 2 and n numbers are accepted. With n = 3, [1, 2] gives (1, 2, 0), since the missing
  // components keep the zero set below.
  if (!j.is_array() || j.size() < 2 || static_cast<int>(j.size()) > n) {
    err = "expected a list of 2" + std::string(n > 2 ? " or " + std::to_string(n) : "") + " numbers";
    return false;
  }
  out = glm::vec4(0);
  for (std::size_t i = 0; i < j.size(); ++i) {
    double d;
    if (!read_number(j[i], d, err)) return false;
    out[static_cast<int>(i)] = static_cast<float>(d);
  }
  return true;
}

bool read_reference(const Json& j, LoadContext& ctx, SceneObject*& object, std::string& component_type,
                    std::string& err) {
  if (!j.is_string()) {
    err = "expected a reference such as \"@id\", got " + std::string(j.type_name());
    return false;
  }
  std::string text = j.get<std::string>();
  std::string target;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  const bool is_prefab = text.rfind("prefab:", 0) == 0;
  // The prefix has to go before the search for ':' below, or its own colon would be taken for the
  // component separator.
  if (is_prefab) text = text.substr(7);
  else if (!text.empty() && text[0] == '@') text = text.substr(1);
  else {
    err = "expected a reference such as \"@id\", got \"" + text + "\"";
    return false;
  }
  // "@door:Hinge" gives target "door" and component type "Hinge"; "@door" leaves component_type as
  // the caller passed it.
  if (auto colon = text.find(':'); colon != std::string::npos) {
    target = text.substr(0, colon);
    component_type = text.substr(colon + 1);
  } else {
    target = text;
  }
  object = is_prefab ? ctx.prefab(target) : ctx.object_by_id(target);
  if (!object) {
    err = is_prefab ? "template \"" + target + "\" could not be loaded" : "no object with id \"" + target + "\"";
    return false;
  }
  // This only proves that the type is registered. Whether the object has such a component is
  // settled in component_for_reference.
  if (!component_type.empty() && !find_type(component_type)) {
    err = "unknown component type \"" + component_type + "\"";
    return false;
  }
  return true;
}

Component* component_for_reference(SceneObject& object, const std::string& component_type,
                                    bool (*matches)(Component*), std::string& err) {
  if (!component_type.empty()) {
    Component* c = object.get_component(component_type);
    if (!c) err = "'" + object.name() + "' has no " + component_type;
    return c;
  }
  // Without a type name the first component that fits the field wins, so component order matters
  // when several match.
  for (const auto& c : object.components())
    if (matches(c.get())) return c.get();
  err = "'" + object.name() + "' has no component of the field's type";
  return nullptr;
}

}  // namespace detail

bool FieldTraits<int>::read(const Json& j, int& v, LoadContext&, std::string& err) {
  double d;
  if (!detail::read_number(j, d, err)) return false;
  // The range is tested while the value is still a double, because converting one that doesn't fit
  // an int is undefined. 3.0 passes as 3, while 3.5 is refused.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
    err = "expected a whole number";
    return false;
  }
  v = static_cast<int>(d);
  return true;
}

bool FieldTraits<float>::read(const Json& j, float& v, LoadContext&, std::string& err) {
  double d;
  if (!detail::read_number(j, d, err)) return false;
  v = static_cast<float>(d);
  return true;
}

bool FieldTraits<bool>::read(const Json& j, bool& v, LoadContext&, std::string& err) {
  // The integers 0 and 1 are accepted as booleans too; 1.0 is a floating-point value in JSON and
  // is refused.
  if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) v = j.get<int>() == 1;
  else {
    err = "expected true or false";
    return false;
  }
  return true;
}

bool FieldTraits<std::string>::read(const Json& j, std::string& v, LoadContext&, std::string& err) {
  if (!j.is_string()) {
    err = "expected a string, got " + std::string(j.type_name());
    return false;
  }
  v = j.get<std::string>();
  return true;
}

bool FieldTraits<glm::vec2>::read(const Json& j, glm::vec2& v, LoadContext&, std::string& err) {
  glm::vec4 t;
  // At most two numbers are allowed here, so a list of three is an error and nothing is dropped
  // silently.
  if (!detail::read_vector(j, 2, t, err)) return false;
  v = {t.x, t.y};
  return true;
}

bool FieldTraits<glm::vec3>::read(const Json& j, glm::vec3& v, LoadContext&, std::string& err) {
  glm::vec4 t;
  if (!detail::read_vector(j, 3, t, err)) return false;
  v = {t.x, t.y, t.z};
  return true;
}

}  // namespace engine
