#pragma once
// Scripted play: a JSON array of steps run in order, one or more frames each, through the same
// input queue as the real devices (the pointer is a finger).
//
//   {"wait": S}  {"tap": T}  {"press": T}  {"move": T}  {"release": T}
//   {"drag": [T1, T2], "seconds": S}  {"key": "escape"}  {"focus": false}  {"screenshot": "f.png"}
//
// A target T is [x, y] in screen pixels (origin bottom left) or the name of an active object (the
// centre of its rect on screen; for a world object its collider or sprite centre). Waits count
// real (unscaled) seconds. A key has SDL's name for it, any case ("escape", which is also the
// Android back key, "space", "return", "a"); an unknown key name or field refuses the script.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Renderer;

struct ScriptTarget {
  ScriptTarget() = default;
  ScriptTarget(glm::vec2 p) : point(p) {}
  ScriptTarget(std::string object_name) : name(std::move(object_name)) {}
  ScriptTarget(const char* object_name) : name(object_name) {}
  std::optional<glm::vec2> point;
  std::string name;
};

struct ScriptStep {
  enum class Kind { wait, tap, press, move, release, drag, key, focus, screenshot };
  Kind kind = Kind::wait;
  double seconds = 0;        // wait, drag
  ScriptTarget target, to;   // pointer steps; a drag goes from target to `to`
  std::string text;          // key name, screenshot file
  bool on = true;            // focus
  std::string source;        // the step as written, for messages

  static ScriptStep pointer(Kind kind, ScriptTarget target);
  static ScriptStep drag(ScriptTarget from, ScriptTarget to, double seconds);
};

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<ScriptStep> steps);
  // Parses a script; nullopt and an error naming the step ("step 3 {...}: ...") when malformed.
  static std::optional<InputScript> parse(std::string_view json, std::string& error);
  static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

  // Before each frame: queues this frame's input. A target that cannot be found fails the script.
  void before_frame();
  // After each frame: takes a pending screenshot of the frame just drawn.
  void after_frame(const Renderer* renderer);

  bool done() const { return failed_ || index_ >= steps_.size(); }
  bool failed() const { return failed_; }
  // Why the script failed, naming the step (index from 1, and its text).
  const std::string& error() const { return error_; }
  // Screenshots that could not be written (each logged).
  int screenshot_failures() const { return screenshot_failures_; }
  std::size_t size() const { return steps_.size(); }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  bool resolve(const ScriptTarget& t, glm::vec2& out);
  void next();

  std::vector<ScriptStep> steps_;
  std::size_t index_ = 0;
  int phase_ = 0;
  double started_ = 0;
  glm::vec2 from_{0, 0}, to_{0, 0};
  bool shot_pending_ = false;
  bool failed_ = false;
  std::string error_;
  int screenshot_failures_ = 0;
};

}  // namespace engine
