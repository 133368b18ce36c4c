/*
 * Turns a room's record into JSON text and back, and compares two records. Reading goes through
 * small typed readers that throw on the first bad value; `parse_room_record` catches that and
 * hands out either a complete record or an error line. Comparing goes pair by pair in list order,
 * with tolerances for the scroll and the floats of objects, but exact equality for ids, pictures
 * and prop values. `first_difference` walks the same data again at the default tolerance to put
 * the first mismatch into words. The functions work on their arguments alone and keep no state
 * between calls.
 */
#include "game/memory/RoomRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace game::memory {

namespace {

using nlohmann::json;

// The whole text may take 1u << 20 = 1,048,576 bytes. `max_objects` applies to objects, props and
// gone ids separately, and `max_text` counts bytes, so an accented letter in a path uses more than
// one.
constexpr std::size_t max_record_bytes = 1u << 20;
constexpr std::size_t max_objects = 4096;
constexpr std::size_t max_text = 512;

// The bound is inclusive. An infinite tolerance accepts any two finite values, which is how
// `places_aside` switches a comparison off; a NaN on either side still counts as different.
bool close(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool close(glm::vec3 a, glm::vec3 b, float tolerance) {
  return close(a.x, b.x, tolerance) && close(a.y, b.y, tolerance) && close(a.z, b.z, tolerance);
}

// Scale and gravity have fixed tolerances, so a changed scale is a difference even under
// `places_aside`. Angles are compared as plain numbers: 0 and 360 degrees are not the same here.
bool same_object(const ObjectRecord& a, const ObjectRecord& b, const Tolerance& t) {
  if (a.id != b.id || a.parent != b.parent || a.sibling != b.sibling || a.active != b.active || a.simulated != b.simulated ||
      a.trigger != b.trigger || a.in_panel != b.in_panel || a.children != b.children ||
      a.pose_children != b.pose_children || a.sprite != b.sprite || a.size.has_value() != b.size.has_value())
    return false;
  // The test above has made sure that both have a size or neither has, so `b.size` can be read.
  if (a.size && (!close(a.size->x, b.size->x, t.size) || !close(a.size->y, b.size->y, t.size))) return false;
  return close(a.position, b.position, t.position) && close(a.rotation, b.rotation, t.angle) &&
         close(a.scale, b.scale, 1e-4f) && close(a.gravity, b.gravity, 1e-6f);
}

json vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// Reading: every check throws a Refused with what is wrong; the caller turns it into one line.
struct Refused {
  std::string what;
};

// For keys that must be there. The result refers into the parsed document and is valid only as
// long as that lives.
const json& member(const json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end()) throw Refused{std::string("no \"") + name + "\""};
  return *it;
}

float number(const json& v, const char* what) {
  if (!v.is_number()) throw Refused{std::string(what) + " is not a number"};
  const double d = v.get<double>();
  // Checked while still a double: a value such as 1e300 does not fit a float, so the range test
  // has to come before the cast.
  if (!std::isfinite(d) || std::fabs(d) > 1e7) throw Refused{std::string(what) + " is out of range"};
  return static_cast<float>(d);
}

glm::vec3 read_vec3(const json& v, const char* what) {
  if (!v.is_array() || v.size() != 3) throw Refused{std::string(what) + " is not three numbers"};
  return {number(v[0], what), number(v[1], what), number(v[2], what)};
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) throw Refused{std::string(what) + " is not a text"};
  std::string s = v.get<std::string>();
  if (s.size() > max_text) throw Refused{std::string(what) + " is too long"};
  return s;
}

bool flag(const json& v, const char* what) {
  if (!v.is_boolean()) throw Refused{std::string(what) + " is not true or false"};
  return v.get<bool>();
}

long long whole(const json& v, long long lo, long long hi, const char* what) {
  long long out = 0;
  if (!engine::json_int(v, lo, hi, out)) throw Refused{std::string(what) + " is not a whole number in range"};
  return out;
}

ObjectRecord read_object(const json& o) {
  if (!o.is_object()) throw Refused{"an object entry is not an object"};
  ObjectRecord r;
  r.id = text(member(o, "id"), "id");
  r.parent = text(member(o, "parent"), "parent");
  r.sibling = static_cast<int>(whole(member(o, "sibling"), 0, 1 << 20, "sibling"));
  r.position = read_vec3(member(o, "pos"), "pos");
  r.rotation = read_vec3(member(o, "rot"), "rot");
  r.scale = read_vec3(member(o, "scale"), "scale");
  // The one key that may be missing: an object without a rect has no size, and the field then
  // stays empty. Any other absent key refuses the whole record.
  if (auto it = o.find("size"); it != o.end()) {
    if (!it->is_array() || it->size() != 2) throw Refused{"size is not two numbers"};
    r.size = glm::vec2(number((*it)[0], "size"), number((*it)[1], "size"));
  }
  r.active = flag(member(o, "active"), "active");
  r.gravity = number(member(o, "gravity"), "gravity");
  r.simulated = flag(member(o, "simulated"), "simulated");
  r.trigger = flag(member(o, "trigger"), "trigger");
  r.in_panel = flag(member(o, "in_panel"), "in_panel");
  // The masks use all 32 bits. With child 31 showing the value is at least 0x80000000, too large
  // for a signed int, hence the wide read and the unsigned cast.
  r.children = static_cast<std::uint32_t>(whole(member(o, "children"), 0, 0xffffffffll, "children"));
  r.pose_children = static_cast<std::uint32_t>(whole(member(o, "pose_children"), 0, 0xffffffffll, "pose_children"));
  r.sprite = text(member(o, "sprite"), "sprite");
  return r;
}

PropRecord read_prop(const json& o) {
  if (!o.is_object()) throw Refused{"a prop entry is not an object"};
  PropRecord p;
  p.id = text(member(o, "id"), "id");
  p.type = text(member(o, "type"), "type");
  const json& state = member(o, "state");
  if (!state.is_object() || state.size() > 64) throw Refused{"a prop's state is not a small object"};
  for (auto it = state.begin(); it != state.end(); ++it) {
    if (it.key().size() > max_text) throw Refused{"a prop value's name is too long"};
    // The JSON type picks the map. Anything that is not a string goes to `number`, which refuses
    // true, null and lists.
    if (it->is_string()) p.state.set(it.key(), text(*it, "a prop value"));
    else p.state.set(it.key(), number(*it, "a prop value"));
  }
  return p;
}

}  // namespace

// The counts are compared first, so the loop below can index both lists. Order matters: the same
// objects listed in another order make a different room.
bool same_room(const RoomRecord& a, const RoomRecord& b, const Tolerance& t) {
  if (a.objects.size() != b.objects.size() || a.gone != b.gone || a.props != b.props ||
      a.scroll.has_value() != b.scroll.has_value())
    return false;
  if (a.scroll && !close(*a.scroll, *b.scroll, t.scroll)) return false;
  for (std::size_t i = 0; i < a.objects.size(); ++i)
    if (!same_object(a.objects[i], b.objects[i], t)) return false;
  return true;
}

// Has to cover every field `same_room` looks at; a field left out here would give an empty text
// for two rooms that differ.
std::string first_difference(const RoomRecord& a, const RoomRecord& b) {
  if (a.scroll.has_value() != b.scroll.has_value() || (a.scroll && !close(*a.scroll, *b.scroll, 1e-4f)))
    return "the scroll (" + (a.scroll ? std::to_string(*a.scroll) : std::string("none")) + " against " +
           (b.scroll ? std::to_string(*b.scroll) : std::string("none")) + ")";
  if (a.objects.size() != b.objects.size()) {
    // Name the first object that only one of them holds.
    std::string only;
    const auto lacks = [](const RoomRecord& r, const std::string& id) {
      return std::none_of(r.objects.begin(), r.objects.end(), [&](const ObjectRecord& o) { return o.id == id; });
    };
    // For cup and ball against cup alone the result is "2 objects against 1, 'ball' only in the
    // first". `only` is filled once, so further odd ones are not named.
    for (const ObjectRecord& o : a.objects)
      if (only.empty() && lacks(b, o.id)) only = ", '" + o.id + "' only in the first";
    for (const ObjectRecord& o : b.objects)
      if (only.empty() && lacks(a, o.id)) only = ", '" + o.id + "' only in the second";
    return std::to_string(a.objects.size()) + " objects against " + std::to_string(b.objects.size()) + only;
  }
  for (std::size_t i = 0; i < a.objects.size(); ++i)
    if (!same_object(a.objects[i], b.objects[i], Tolerance{})) {
      // The object is wrapped in a record of its own to reuse the stored form, then taken out
      // again. The line shows all its fields, also those that agree.
      json x = json::parse(to_json({std::nullopt, {a.objects[i]}, {}, {}}))["objects"][0];
      json y = json::parse(to_json({std::nullopt, {b.objects[i]}, {}, {}}))["objects"][0];
      return "'" + a.objects[i].id + "': " + x.dump() + " against " + y.dump();
    }
  if (a.gone != b.gone) {
    const auto list = [](const std::vector<std::string>& ids) {
      std::string out;
      for (const std::string& id : ids) out += (out.empty() ? "'" : ", '") + id + "'";
      return out.empty() ? std::string("none") : out;
    };
    return "what is gone (" + list(a.gone) + " against " + list(b.gone) + ")";
  }
  // Only the common length is walked. When one list merely continues the other, the answer is the
  // general "the props".
  for (std::size_t i = 0; i < std::min(a.props.size(), b.props.size()); ++i)
    if (!(a.props[i] == b.props[i])) return "the prop '" + a.props[i].id + "'";
  return a.props.size() == b.props.size() ? std::string() : "the props";
}

std::string to_json(const RoomRecord& record) {
  json objects = json::array();
  for (const ObjectRecord& o : record.objects) {
    // `read_object` looks these keys up by the same names; a required key renamed on one side only
    // makes stored records unreadable.
    json e = {{"id", o.id},           {"parent", o.parent},       {"sibling", o.sibling},     {"pos", vec(o.position)},
              {"rot", vec(o.rotation)}, {"scale", vec(o.scale)},  {"active", o.active},       {"gravity", o.gravity},
              {"simulated", o.simulated}, {"trigger", o.trigger}, {"in_panel", o.in_panel},   {"children", o.children},
              {"pose_children", o.pose_children}, {"sprite", o.sprite}};
    if (o.size) e["size"] = json::array({o.size->x, o.size->y});
    objects.push_back(std::move(e));
  }
  json props = json::array();
  for (const PropRecord& p : record.props) {
    json state = json::object();
    // Numbers and texts share one JSON object. A name present in both maps would keep only the
    // text, written last, so a prop must use each name for one kind of value.
    for (const auto& [name, value] : p.state.numbers()) state[name] = value;
    for (const auto& [name, value] : p.state.texts()) state[name] = value;
    props.push_back({{"id", p.id}, {"type", p.type}, {"state", std::move(state)}});
  }
  json doc{{"objects", std::move(objects)}, {"props", std::move(props)}};
  if (!record.gone.empty()) doc["gone"] = record.gone;
  if (record.scroll) doc["scroll"] = *record.scroll;
  return doc.dump();
}

std::optional<RoomRecord> parse_room_record(std::string_view text_in, std::string& error) {
  engine::JsonReadOptions options;
  options.comments = false;
  // The document itself nests four deep: the document, a list, an entry, then its "pos" or
  // "state".
  options.max_depth = 8;
  options.max_bytes = max_record_bytes;
  std::optional<json> doc = engine::parse_json(text_in, "room state", error, options);
  if (!doc) return std::nullopt;
  try {
    if (!doc->is_object()) throw Refused{"not an object"};
    const json& objects = member(*doc, "objects");
    const json& props = member(*doc, "props");
    if (!objects.is_array() || !props.is_array()) throw Refused{"\"objects\" or \"props\" is not a list"};
    if (objects.size() > max_objects || props.size() > max_objects) throw Refused{"too many entries"};
    // Local until it is complete: a throw from any reader below drops it, so the caller never gets
    // a half-read room.
    RoomRecord r;
    if (auto it = doc->find("scroll"); it != doc->end()) {
      const float x = number(*it, "scroll");
      // Wider than the 0 to 1 between the room's ends: -0.2 or 1.3 is accepted, 2.5 refuses the
      // record.
      if (x < -1.f || x > 2.f) throw Refused{"scroll is out of range"};
      r.scroll = x;
    }
    for (const json& o : objects) r.objects.push_back(read_object(o));
    if (auto it = doc->find("gone"); it != doc->end()) {
      if (!it->is_array()) throw Refused{"\"gone\" is not a list"};
      if (it->size() > max_objects) throw Refused{"too many entries"};
      for (const json& id : *it) r.gone.push_back(text(id, "a gone object"));
    }
    for (const json& p : props) r.props.push_back(read_prop(p));
    return r;
  } catch (const Refused& refused) {
    error = "room state: " + refused.what;
  } catch (const std::exception& e) {
    // Exceptions of the JSON library end up here, so they too become an error text and an empty
    // result.
    error = std::string("room state: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace game::memory
