/*
 * Turns a JSON array of steps into input events and screenshots, played back frame by frame.
 * Parsing stops at the first bad step, and the caller then gets an error and no script. Playback
 * is a small state machine: before_frame looks at the current step, injects its events and moves
 * on through next(), while after_frame serves the one kind of step that needs a drawn picture.
 * Steps that span frames keep their progress in phase_, started_, from_ and to_. The two calls
 * belong on either side of drawing, because a screenshot step stays current until after_frame has
 * handled it.
 */
#include "engine/app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

using Json = nlohmann::json;
// Each pointer event of a script carries this one finger id, so the down, moves and up of a
// gesture belong together.
constexpr long long script_finger = 1;

// Messages count steps from 1: index 0 reads as "step 1".
std::string step_label(std::size_t index, const std::string& source) {
  return fmt::format("step {} {}", index + 1, source);
}

// The type test comes first because get<double> throws on a string, array or object.
bool finite_number(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

bool coordinate(const Json& j) {
  return finite_number(j) && std::fabs(j.get<double>()) <= limits::script_coordinate;
}

// Seconds of a wait or a drag: finite, from 0 up to the script limit.
bool read_seconds(const Json& j, double& out) {
  // Tested before `out` is written, so a refused value leaves the caller's seconds as they were.
  if (!finite_number(j) || j.get<double>() < 0 || j.get<double>() > limits::script_seconds) return false;
  out = j.get<double>();
  return true;
}

// The JSON type picks the form. A pair of numbers beyond the limit gets its own message; other
// shapes, such as [1, 2, 3] or an empty string, fall through to the general one.
bool read_target(const Json& j, ScriptTarget& out, std::string& err) {
  if (j.is_string() && !j.get<std::string>().empty()) {
    out = ScriptTarget(j.get<std::string>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && finite_number(j[0]) && finite_number(j[1])) {
    if (!coordinate(j[0]) || !coordinate(j[1])) {
      err = fmt::format("a screen point must lie within {} pixels of the origin", limits::script_coordinate);
      return false;
    }
    out = ScriptTarget(glm::vec2(j[0].get<float>(), j[1].get<float>()));
    return true;
  }
  err = "a target is [x, y] in screen pixels or the name of an object";
  return false;
}

// Checks in order: an object, exactly one action, no stray fields, then the value of that action.
// On failure `s` may be partly filled, so the caller must drop it, as parse_steps does.
bool read_step(const Json& j, ScriptStep& s, std::string& err) {
  using K = ScriptStep::Kind;
  if (!j.is_object()) {
    err = "a step is a JSON object such as {\"tap\": \"Button\"}";
    return false;
  }
  static const std::pair<const char*, K> actions[] = {
      {"wait", K::wait}, {"tap", K::tap}, {"press", K::press}, {"move", K::move}, {"release", K::release},
      {"drag", K::drag}, {"key", K::key}, {"focus", K::focus}, {"screenshot", K::screenshot}};
  const char* action = nullptr;
  // Runs through the whole table instead of stopping at the first match. That is how {"tap": "A",
  // "key": "a"} is refused: "tap" sets `action`, then "key" finds it set.
  for (const auto& [name, kind] : actions)
    if (j.contains(name)) {
      if (action) {
        err = fmt::format("a step holds one action, this one has \"{}\" and \"{}\"", action, name);
        return false;
      }
      action = name;
      s.kind = kind;
    }
  if (!action) {
    err = "unknown action (expected wait, tap, press, move, release, drag, key, focus or screenshot)";
    return false;
  }
  // A field beside the action is an error, so a misspelt one cannot go unnoticed. "seconds" passes
  // next to "drag" alone; {"wait": 1, "seconds": 2} fails here.
  for (const auto& [key, value] : j.items())
    if (key != action && !(s.kind == K::drag && key == "seconds")) {
      err = fmt::format("unknown field \"{}\"", key);
      return false;
    }
  // Indexing a const object needs a key that exists; the search above has made sure of it.
  const Json& v = j[action];
  switch (s.kind) {
    case K::wait:
      if (!read_seconds(v, s.seconds)) {
        err = fmt::format("\"wait\" needs a number of seconds from 0 to {}", limits::script_seconds);
        return false;
      }
      return true;
    case K::tap:
    case K::press:
    case K::move:
    case K::release: return read_target(v, s.target, err);
    case K::drag:
      if (!v.is_array() || v.size() != 2) {
        err = "\"drag\" needs [from, to]";
        return false;
      }
      if (!read_target(v[0], s.target, err) || !read_target(v[1], s.to, err)) return false;
      // The length of a drag without "seconds"; a given value replaces it below.
      s.seconds = 0.3;
      if (j.contains("seconds")) {
        if (!read_seconds(j["seconds"], s.seconds)) {
          err = fmt::format("\"seconds\" needs a number from 0 to {}", limits::script_seconds);
          return false;
        }
      }
      return true;
    case K::key:
      if (!v.is_string() || v.get<std::string>().empty()) {
        err = "\"key\" needs a key name such as \"escape\"";
        return false;
      }
      // The name a real key press of that key gives, so a script can only press keys that exist.
      if (const SDL_Keycode code = SDL_GetKeyFromName(v.get<std::string>().c_str()); code != SDLK_UNKNOWN) {
        // Stores the name made from the key code, not the script's spelling. SDL ignores case in
        // key names, so "Escape" and "escape" give the same text.
        s.text = key_name(code);
        return true;
      }
      err = "unknown key name (keys have SDL's names, such as \"escape\", \"space\", \"return\" or \"a\")";
      return false;
    case K::focus:
      if (!v.is_boolean()) {
        err = "\"focus\" needs true or false";
        return false;
      }
      s.on = v.get<bool>();
      return true;
    case K::screenshot:
      if (!v.is_string() || v.get<std::string>().empty()) {
        err = "\"screenshot\" needs a file name";
        return false;
      }
      s.text = v.get<std::string>();
      return true;
  }
  return false;
}

void pointer(InputEvent::Type type, glm::vec2 p) {
  Input::inject(InputEvent::pointer(type, PointerSource::touch, script_finger, p));
}

}  // namespace

// Steps built in code skip the checks of read_step and have no `source`; resolve then labels an
// error with the target's name instead.
ScriptStep ScriptStep::pointer(Kind kind, ScriptTarget target) {
  ScriptStep s;
  s.kind = kind;
  s.target = std::move(target);
  return s;
}

ScriptStep ScriptStep::drag(ScriptTarget from, ScriptTarget to, double seconds) {
  ScriptStep s;
  s.kind = Kind::drag;
  s.target = std::move(from);
  s.to = std::move(to);
  s.seconds = seconds;
  return s;
}

InputScript::InputScript(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

namespace {

// `label` names the text in JSON errors; step errors name the step.
std::optional<std::vector<ScriptStep>> parse_steps(std::string_view json, std::string_view label, std::string& error) {
  auto parsed = parse_json(json, label, error);
  if (!parsed) return std::nullopt;
  const Json& doc = *parsed;
  if (!doc.is_array()) {
    error = "the script must be a JSON array of steps";
    return std::nullopt;
  }
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    ScriptStep s;
    // Kept in the step so that an error during playback can quote the script too.
    s.source = json_excerpt(doc[i], 120);
    std::string err;
    if (!read_step(doc[i], s, err)) {
      error = fmt::format("{}: {}", step_label(i, s.source), err);
      return std::nullopt;
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view json, std::string& error) {
  auto steps = parse_steps(json, "the script", error);
  if (!steps) return std::nullopt;
  return InputScript(std::move(*steps));
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  // `size` means something only when `ec` is clear, so it is compared after this test.
  if (ec || !in) {
    error = fmt::format("cannot read the script {}", file.string());
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is not pulled into memory.
  if (size > limits::json_bytes) {
    error = fmt::format("{}: {} bytes is larger than the {} bytes a script may hold", file.string(), size,
                        limits::json_bytes);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::string why;
  auto steps = parse_steps(text, file.string(), why);
  if (!steps) {
    // JSON errors begin with the file already; step errors get it here.
    error = why.rfind(file.string() + ": ", 0) == 0 ? why : fmt::format("{}: {}", file.string(), why);
    return std::nullopt;
  }
  return InputScript(std::move(*steps));
}

// Runs when the step is played, not when it is parsed, so a name can refer to an object that
// appeared in between. On failure it records the error and leaves `out` alone; callers must return
// without injecting anything.
bool InputScript::resolve(const ScriptTarget& t, glm::vec2& out) {
  std::string why;
  std::optional<glm::vec2> p = t.point;
  if (!p) {
    SceneObject* o = SceneObject::find(t.name);
    if (!o) why = fmt::format("no active object named \"{}\"", t.name);
    else p = ui::screen_point_of(*o, &why);
  }
  // Presses outside the logical frame land in the letterbox bars, where nothing can be reached.
  if (p && (p->x < 0 || p->y < 0 || p->x > logical_width || p->y > logical_height)) {
    why = fmt::format("the target ({:g}, {:g}) lies outside the visible {}x{} frame", p->x, p->y, logical_width, logical_height);
    p.reset();
  }
  if (p) {
    out = *p;
    return true;
  }
  failed_ = true;
  const ScriptStep& s = steps_[index_];
  error_ = fmt::format("{}: {}", step_label(index_, s.source.empty() ? "(" + t.name + ")" : s.source), why);
  return false;
}

// The phase must go back to 0, as the next step takes that to mean it has not begun. The start
// time and points need no reset: they are set in phase 0 before use.
void InputScript::next() {
  ++index_;
  phase_ = 0;
}

// Only a finished wait goes round the loop again, so the step after it starts in the same frame.
// The other kinds return, which limits a call to the events of one step.
void InputScript::before_frame() {
  using K = ScriptStep::Kind;
  using T = InputEvent::Type;
  while (!done()) {
    const ScriptStep& s = steps_[index_];
    const double now = Time::unscaled_time();
    switch (s.kind) {
      case K::wait:
        if (phase_ == 0) {
          started_ = now;
          phase_ = 1;
        }
        // The small tolerance absorbs rounding in the clock: a sum that lands a hair below the end
        // still finishes the wait now, not a frame later.
        if (now + 1e-9 >= started_ + s.seconds) {
          next();
          continue;
        }
        return;
      case K::tap:
        if (phase_ == 0) {
          // Down and up go out in separate calls, so the press lasts until the next frame. The up
          // reuses the stored point, even if the object has moved meanwhile.
          if (!resolve(s.target, from_)) return;
          pointer(T::pointer_down, from_);
          phase_ = 1;
        } else {
          pointer(T::pointer_up, from_);
          next();
        }
        return;
      case K::press:
      case K::move:
      case K::release:
        if (!resolve(s.target, from_)) return;
        // A release first moves the finger to its target and then lifts it there, both in one
        // call.
        if (s.kind == K::press) pointer(T::pointer_down, from_);
        else pointer(T::pointer_move, from_);
        if (s.kind == K::release) pointer(T::pointer_up, from_);
        next();
        return;
      case K::drag:
        if (phase_ == 0) {
          // Both ends are resolved before the finger goes down, so a missing one cannot leave it
          // pressed.
          if (!resolve(s.target, from_) || !resolve(s.to, to_)) return;
          pointer(T::pointer_down, from_);
          started_ = now;
          phase_ = 1;
          return;
        } else {
          // The share of the drag done so far. From (100, 200) to (300, 200) in 0.3 seconds, 0.15
          // seconds in gives 0.5 and a move to (200, 200). Zero seconds gives 1.0, which avoids
          // the division and ends the drag on the call after the down.
          const double f = s.seconds > 0 ? (now - started_) / s.seconds : 1.0;
          if (f + 1e-9 >= 1.0) {
            pointer(T::pointer_move, to_);
            pointer(T::pointer_up, to_);
            next();
          } else {
            pointer(T::pointer_move, from_ + (to_ - from_) * static_cast<float>(f));
          }
        }
        return;
      case K::key:
        // The first call passes true and the second false, so press and release fall in different
        // frames.
        Input::inject(InputEvent::key_event(phase_ == 0, s.text));
        if (phase_ == 0) phase_ = 1;
        else next();
        return;
      case K::focus:
        Input::inject(InputEvent::focus(s.on));
        next();
        return;
      case K::screenshot:
        shot_pending_ = true;  // taken once this frame is drawn
        return;
    }
  }
}

void InputScript::after_frame(const Renderer* renderer) {
  // The done() test also guards the steps_[index_] lookups below.
  if (!shot_pending_ || done()) return;
  shot_pending_ = false;
  const std::filesystem::path file = steps_[index_].text;
  bool ok = false;
  if (!renderer || !renderer->ready()) {
    log::errorf("Input script {}: no frame is drawn, so no screenshot is written", step_label(index_, steps_[index_].source));
  } else {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const Image frame = renderer->capture();
    ok = !frame.empty() && frame.write_png(file);
    if (ok) log::infof("Screenshot written to {}", file.string());
    else log::errorf("Input script {}: the screenshot could not be written", step_label(index_, steps_[index_].source));
  }
  // A failed screenshot is counted and the script goes on, unlike an unresolved target, which sets
  // failed_.
  if (!ok) ++screenshot_failures_;
  next();
}

}  // namespace engine
