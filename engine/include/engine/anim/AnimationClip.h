#pragma once
// A keyframed animation of an object and its descendants, loaded from a JSON file (comments
// allowed). The clip only computes values; whoever plays it applies them to objects.
//
//   {
//     "duration": 1.5,          // seconds; optional, default the time of the last key
//     "wrap": "loop",           // "once" (default: holds the last pose) or "loop"
//     "tracks": [
//       {"path": "", "property": "position.y",
//        "keys": [{"t": 0, "value": 0}, {"t": 0.75, "value": 0.2}, {"t": 1.5, "value": 0}]},
//       {"path": "arm/hand", "property": "sprite",
//        "keys": [{"t": 0, "value": "art/hand_open.svg"}, {"t": 0.5, "value": "art/hand_shut.svg"}]},
//       {"path": "light", "property": "active", "keys": [{"t": 0, "value": false}, {"t": 1, "value": true}]}
//     ]
//   }
//
// `path` names the animated object: "" is the object playing the clip, "a/b" its child named a,
// then that child's child named b. Properties: "position.x", "position.y", "position.z",
// "rotation.z" (degrees), "scale.x", "scale.y", "color.a" (0..1) take numbers and are
// interpolated linearly between keys; "sprite" (an asset path) and "active" (true/false) are
// stepped: a key holds until the next one. Before its first key a track holds the first value,
// after its last key the last value. Keys are listed in time order, at times from 0 to the
// duration; one path and property appear in one track only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ClipProperty { position_x, position_y, position_z, rotation_z, scale_x, scale_y, color_a, sprite, active };
enum class ClipWrap { once, loop };

// The file name of a property ("position.x"), and back; nullopt for an unknown name.
std::string_view clip_property_name(ClipProperty property);
std::optional<ClipProperty> clip_property_from_name(std::string_view name);
// True for the properties that take numbers.
bool clip_property_is_number(ClipProperty property);

struct ClipKey {
  float time = 0.0f;       // seconds from the clip's start
  float number = 0.0f;     // number properties
  bool flag = false;       // active
  std::string sprite;      // sprite
};

struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::position_x;
  std::vector<ClipKey> keys;  // at least one, in time order
};

// A number, an active flag, or a sprite path (viewing the clip's own text: valid while it lives).
using ClipValue = std::variant<float, bool, std::string_view>;

struct ClipSample {
  std::string_view path;  // views the clip's track path
  ClipProperty property;
  ClipValue value;
};

class AnimationClip {
 public:
  // Reads and checks a clip file. On any fault: one error line naming the file and the fault,
  // the same text in *error when given, and nullopt.
  static std::optional<AnimationClip> load(const std::filesystem::path& file, std::string* error = nullptr);
  // As load, from JSON text; `source` names it in messages.
  static std::optional<AnimationClip> parse(std::string_view json_text, std::string_view source = "<text>",
                                            std::string* error = nullptr);

  float duration() const { return duration_; }  // seconds
  ClipWrap wrap() const { return wrap_; }
  const std::vector<ClipTrack>& tracks() const { return tracks_; }

  // The time within the clip reached after `time` seconds of playing (wrap applied).
  float local_time(float time) const;
  // True once a "once" clip has played to its end; a looping clip never finishes.
  bool finished(float time) const;

  // Every track's value after `time` seconds of playing, in track order. `out` is cleared first and
  // reused, so sampling each frame allocates nothing once it has grown.
  void sample(float time, std::vector<ClipSample>& out) const;
  std::vector<ClipSample> sample(float time) const;

 private:
  float duration_ = 0.0f;
  ClipWrap wrap_ = ClipWrap::once;
  std::vector<ClipTrack> tracks_;
};

}  // namespace engine
