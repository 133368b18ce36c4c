/*
 * Reads animation clips from JSON and samples them at a given time. load() reads the file and
 * hands its text to parse(), where build(), read_track() and read_key() validate from the outside
 * in and throw ClipError at the first fault; parse() turns that into a logged message and an empty
 * result. Later code relies on what they enforce: each track has at least one key, keys are in
 * time order, and no key lies past the duration. sample() uses this to return one value per track,
 * in track order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries a validation message from any depth up to parse(), which catches it; it does not leave
// this file.
struct ClipError {
  std::string what;
};

// One row of the table that both name lookups scan. A property absent from the table cannot be
// written in a clip file, since read_track() resolves names through it.
struct NamedProperty {
  ClipProperty property;
  std::string_view name;
};

constexpr std::array<NamedProperty, 9> kProperties{{
    {ClipProperty::position_x, "position.x"},
    {ClipProperty::position_y, "position.y"},
    {ClipProperty::position_z, "position.z"},
    {ClipProperty::rotation_z, "rotation.z"},
    {ClipProperty::scale_x, "scale.x"},
    {ClipProperty::scale_y, "scale.y"},
    {ClipProperty::color_a, "color.a"},
    {ClipProperty::sprite, "sprite"},
    {ClipProperty::active, "active"},
}};

template <class... A> [[noreturn]] void fail(fmt::format_string<A...> f, A&&... a) {
  throw ClipError{fmt::format(f, std::forward<A>(a)...)};
}

// Rejects misspelt fields instead of ignoring them, so "duration" typed as "duraton" is an error
// and not a silent default. The prefix in `where` brings its own ": " and may be empty.
void only_fields(const json& object, std::initializer_list<std::string_view> known, std::string_view where) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) fail("{}unknown field \"{}\"", where, key);
  }
}

ClipKey read_key(const json& k, ClipProperty property, std::string_view where) {
  if (!k.is_object()) fail("{}a key must be an object {{\"t\": seconds, \"value\": ...}}", where);
  only_fields(k, {"t", "value"}, where);
  // contains() has to come first: operator[] on a const json object must not be given a missing
  // key.
  if (!k.contains("t") || !k["t"].is_number()) fail("{}\"t\" must be a number of seconds", where);
  if (!k.contains("value")) fail("{}has no \"value\"", where);
  ClipKey key;
  key.time = k["t"].get<float>();
  // Checked after narrowing to float, the type that sampling compares and interpolates.
  if (!std::isfinite(key.time) || key.time < 0.0f) fail("{}\"t\" must be 0 or more", where);
  const json& v = k["value"];
  // Only the member matching the property is filled; sample() picks the same member by the same
  // property, so the two must change together.
  switch (property) {
    case ClipProperty::sprite:
      if (!v.is_string()) fail("{}\"value\" must be a sprite path (a string)", where);
      key.sprite = v.get<std::string>();
      break;
    case ClipProperty::active:
      if (!v.is_boolean()) fail("{}\"value\" must be true or false", where);
      key.flag = v.get<bool>();
      break;
    default:
      if (!v.is_number()) fail("{}\"value\" must be a number", where);
      key.number = v.get<float>();
      if (!std::isfinite(key.number)) fail("{}\"value\" must be a finite number", where);
      break;
  }
  return key;
}

ClipTrack read_track(const json& tr, std::size_t index) {
  // Tracks and keys are numbered from 1 in messages. Once the path and property are known, the
  // longer prefix `where` takes over.
  const std::string at = fmt::format("track {}: ", index + 1);
  if (!tr.is_object()) fail("{}a track must be an object", at);
  only_fields(tr, {"path", "property", "keys"}, at);
  ClipTrack track;
  // Without a path the string stays empty, which ClipPlayer binds to the root object itself.
  if (tr.contains("path")) {
    if (!tr["path"].is_string()) fail("{}\"path\" must be a string", at);
    track.path = tr["path"].get<std::string>();
  }
  if (!tr.contains("property") || !tr["property"].is_string()) fail("{}\"property\" must be a string", at);
  const std::string name = tr["property"].get<std::string>();
  const auto property = clip_property_from_name(name);
  if (!property) fail("{}unknown property \"{}\"", at, name);
  track.property = *property;
  const std::string where = fmt::format("track {} (\"{}\" {}): ", index + 1, track.path, name);
  // The "at least one key" rule matters beyond the message: build() calls keys.back() and sample()
  // indexes keys without checking for an empty list.
  if (!tr.contains("keys") || !tr["keys"].is_array() || tr["keys"].empty()) {
    fail("{}\"keys\" must be a list of at least one key", where);
  }
  for (std::size_t i = 0; i < tr["keys"].size(); ++i) {
    ClipKey key = read_key(tr["keys"][i], track.property, fmt::format("{}key {}: ", where, i + 1));
    // Equal times are allowed and make a jump: with keys at 0, 1 and 1 s, the value moves toward
    // the second key and switches to the third at 1 s.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      fail("{}key {}: at {} s comes before the key above it ({} s); keys go in time order", where, i + 1, key.time,
           track.keys.back().time);
    }
    track.keys.push_back(std::move(key));
  }
  return track;
}

// Writes straight into the caller's fields and may throw halfway, so they are usable only if it
// returns. parse() passes the fields of a local clip, which is discarded on failure.
void build(const json& root, float& duration, ClipWrap& wrap, std::vector<ClipTrack>& tracks) {
  if (!root.is_object()) fail("a clip must be a JSON object");
  only_fields(root, {"duration", "wrap", "tracks"}, "");
  if (!root.contains("tracks") || !root["tracks"].is_array()) fail("\"tracks\" must be a list");
  for (std::size_t i = 0; i < root["tracks"].size(); ++i) {
    ClipTrack track = read_track(root["tracks"][i], i);
    // Two tracks on the same path and property would overwrite each other every frame, so the pair
    // must be unique. Paths are compared as plain text.
    for (const ClipTrack& other : tracks) {
      if (other.path == track.path && other.property == track.property) {
        fail("track {}: \"{}\" {} is animated twice", i + 1, track.path, clip_property_name(track.property));
      }
    }
    tracks.push_back(std::move(track));
  }
  float last = 0.0f;
  for (const ClipTrack& t : tracks) last = std::max(last, t.keys.back().time);
  // The last key of the longest track sets the length unless the file gives one. With a last key
  // at 1.5 s the clip lasts 1.5 s; an explicit 2 holds the final pose for another 0.5 s, and an
  // explicit 1 is rejected.
  duration = last;
  if (root.contains("duration")) {
    if (!root["duration"].is_number()) fail("\"duration\" must be a number of seconds");
    duration = root["duration"].get<float>();
    if (!std::isfinite(duration) || duration < 0.0f) fail("\"duration\" must be 0 or more");
    if (last > duration) fail("a key at {} s lies past the duration {} s", last, duration);
  }
  wrap = ClipWrap::once;
  if (root.contains("wrap")) {
    const json& w = root["wrap"];
    if (w == "once") wrap = ClipWrap::once;
    else if (w == "loop") wrap = ClipWrap::loop;
    else fail("\"wrap\" must be \"once\" or \"loop\"");
  }
}

// The last key at or before `time` (the first key when time is before it).
std::size_t key_at(const std::vector<ClipKey>& keys, float time) {
  // Finds the first key later than `time` and steps back one. For keys at 0, 1, 1 and 2 s and time
  // 1 it finds index 3 and returns 2, so the later of two equal keys counts. An empty list would
  // still give 0, hence the rule that tracks have keys.
  const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const ClipKey& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

}  // namespace

std::string_view clip_property_name(ClipProperty property) {
  for (const auto& row : kProperties) {
    if (row.property == property) return row.name;
  }
  return "?";
}

std::optional<ClipProperty> clip_property_from_name(std::string_view name) {
  for (const auto& row : kProperties) {
    if (row.name == name) return row.property;
  }
  return std::nullopt;
}

// Sprite and active tracks are stepped, holding each value until the next key; the others are
// interpolated.
bool clip_property_is_number(ClipProperty property) {
  return property != ClipProperty::sprite && property != ClipProperty::active;
}

std::optional<AnimationClip> AnimationClip::parse(std::string_view json_text, std::string_view source,
                                                  std::string* error) {
  std::string what;
  try {
    // The last two arguments turn on exceptions, which the handlers below depend on, and let the
    // file contain comments.
    const json root = json::parse(json_text.begin(), json_text.end(), nullptr, true, true);
    AnimationClip clip;
    build(root, clip.duration_, clip.wrap_, clip.tracks_);
    return clip;
  } catch (const ClipError& e) {
    what = e.what;
  } catch (const json::exception& e) {
    what = e.what();
  }
  const std::string message = fmt::format("AnimationClip {}: {}", source, what);
  log::error(message);
  if (error) *error = message;
  return std::nullopt;
}

std::optional<AnimationClip> AnimationClip::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file passes this test and is reported by parse() as invalid JSON instead.
  if (!in || in.bad()) {
    const std::string message = fmt::format("AnimationClip {}: cannot read the file", file.string());
    log::error(message);
    if (error) *error = message;
    return std::nullopt;
  }
  return parse(text.str(), file.string(), error);
}

// Maps running time into the clip. With a duration of 2 s, time 5 gives 1 when looping and 2 when
// playing once. A looping clip at exactly 2 s is back at 0, so a final key at the end is
// approached but not landed on.
float AnimationClip::local_time(float time) const {
  // Written as a negated comparison so that NaN also gives 0; the duration test keeps fmod from
  // dividing by zero.
  if (!(time > 0.0f) || duration_ <= 0.0f) return 0.0f;
  if (wrap_ == ClipWrap::loop) return std::fmod(time, duration_);
  return std::min(time, duration_);
}

// A "once" clip of zero duration is finished at time 0, so it writes its pose on the first advance
// and ends. Looping clips do not finish.
bool AnimationClip::finished(float time) const { return wrap_ == ClipWrap::once && time >= duration_; }

// Reuses the caller's vector to avoid allocating each frame. Sprite values are views into this
// clip's keys, so the samples must not outlive the clip.
void AnimationClip::sample(float time, std::vector<ClipSample>& out) const {
  out.clear();
  const float t = local_time(time);
  for (const ClipTrack& track : tracks_) {
    const std::size_t i = key_at(track.keys, t);
    const ClipKey& key = track.keys[i];
    ClipValue value;
    if (track.property == ClipProperty::sprite) {
      value = std::string_view(key.sprite);
    } else if (track.property == ClipProperty::active) {
      // Fails before the first key, where key_at() returns 0 although t is earlier, and after the
      // last key; both cases hold the key's own value.
      value = key.flag;
    } else if (i + 1 < track.keys.size() && t > key.time) {
      const ClipKey& next = track.keys[i + 1];
      const float span = next.time - key.time;
      // With 10 at 0 s and 20 at 2 s, t = 0.5 gives u = 0.25 and a value of 12.5.
      const float u = span > 0.0f ? (t - key.time) / span : 1.0f;
      value = key.number + (next.number - key.number) * u;
    } else {
      value = key.number;
    }
    out.push_back({track.path, track.property, value});
  }
}

std::vector<ClipSample> AnimationClip::sample(float time) const {
  std::vector<ClipSample> out;
  out.reserve(tracks_.size());
  sample(time, out);
  return out;
}

}  // namespace engine
