#include "engine/anim/TweenRunner.h"

// Runs every tween of the process: start, advance, write, complete, stop.
//
// Sections, in order:
//   helpers             guarded calls of accessors and completions, axis masks
//   start               replacing a running tween of the same owner and property, delays
//   evaluation          value_at (ease, loops, paths, punch), final_value, write
//   advance / update    one step per frame with scaled or unscaled time, completions after the pass
//   control             stop, pause/resume, held owners, queries
// Rules kept: a completion runs after the pass that ended its tween; a dead owner's tween is dropped.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {

struct TweenRunner::Running {
  enum class Kind { value, punch, path };

  TweenId id = 0;
  TweenOwner owner = 0;
  TweenProperty property = TweenProperty::other;
  Kind kind = Kind::value;
  std::function<glm::vec3()> get;
  std::function<void(glm::vec3)> set;
  std::function<void()> on_complete;

  std::optional<glm::vec3> from, to, by;
  glm::vec3 before_from{0.0f};  // the value when a "from" tween was started: its default end
  glm::vec3 punch{0.0f};
  std::vector<glm::vec3> path;
  PathCurve::Shape path_shape = PathCurve::Shape::smooth;
  bool path_from_current = true;
  glm::bvec3 axes{true, true, true};
  bool all_axes = true;

  std::optional<float> speed;
  // Kept in double: a float sum of 1/60 s frames falls short of whole seconds (60 frames give
  // 0.9999997), which would finish every tween a frame late.
  double duration = 0.0;
  double delay_left = 0.0;
  double elapsed = 0.0;
  Ease ease = Ease::linear;
  LoopType loop = LoopType::none;
  bool ignore_time_scale = false;

  glm::vec3 start{0.0f}, end{0.0f};
  PathCurve curve;
  bool begun = false;
  bool paused = false;
  bool dead = false;
};

namespace {

std::string context(TweenOwner owner) { return "TweenRunner (owner " + std::to_string(owner) + ")"; }

// Frame times arrive as floats; a tween whose elapsed time is this close to its end has ended.
double end_slack(double duration) { return 1e-6 * std::max(1.0, duration); }

// Runs one callback; a throw is logged and reported as false.
template <class F> bool guarded(TweenOwner owner, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::exception(context(owner) + " " + what, e);
  } catch (...) {
    log::exception(context(owner) + " " + what, "unknown exception");
  }
  return false;
}

glm::vec3 masked(glm::vec3 v, glm::bvec3 axes, glm::vec3 base) {
  for (int i = 0; i < 3; ++i) {
    if (!axes[i]) v[i] = base[i];
  }
  return v;
}

}  // namespace

TweenRunner::TweenRunner() {
  tweens_.reserve(64);
  started_while_updating_.reserve(16);
}

TweenRunner::~TweenRunner() = default;

TweenId TweenRunner::start(TweenDesc desc) {
  if (!desc.get || !desc.set) {
    log::errorf("TweenRunner (owner {}): a tween needs both a get and a set callback; not started", desc.owner);
    return 0;
  }
  Running t;
  t.owner = desc.owner;
  t.property = desc.property;
  t.get = std::move(desc.get);
  t.set = std::move(desc.set);
  t.on_complete = std::move(desc.on_complete);
  t.from = desc.from;
  t.to = desc.to;
  t.by = desc.by;
  t.path_shape = desc.path_shape;
  t.path_from_current = desc.path_from_current;
  t.axes = desc.axes;
  t.all_axes = desc.axes.x && desc.axes.y && desc.axes.z;
  t.ease = desc.ease;
  t.loop = desc.loop;
  t.ignore_time_scale = desc.ignore_time_scale;
  if (!desc.path.empty()) {
    t.kind = Running::Kind::path;
    t.path = std::move(desc.path);
  } else if (desc.punch) {
    t.kind = Running::Kind::punch;
    t.punch = *desc.punch;
  }

  if (!std::isfinite(desc.duration) || desc.duration < 0.0f) {
    log::warningf("TweenRunner (owner {}): duration {} is not a time; the tween runs in 0 s", desc.owner,
                  desc.duration);
    desc.duration = 0.0f;
  }
  t.duration = desc.duration;
  if (desc.speed) {
    if (std::isfinite(*desc.speed) && *desc.speed > 0.0f && t.kind != Running::Kind::punch) {
      t.speed = desc.speed;
    } else if (t.kind != Running::Kind::punch) {
      log::warningf("TweenRunner (owner {}): speed {} is not above 0; using the duration {} s", desc.owner,
                    *desc.speed, t.duration);
    }
  }
  if (!std::isfinite(desc.delay) || desc.delay < 0.0f) {
    log::warningf("TweenRunner (owner {}): delay {} is not a time; starting without delay", desc.owner, desc.delay);
    desc.delay = 0.0f;
  }
  t.delay_left = desc.delay;

  if (t.owner != 0 && t.property != TweenProperty::other) {
    // Replaces the running tween only: one that already ended this frame still gets its call.
    for_each_alive([&](Running& old) {
      if (old.owner == t.owner && old.property == t.property) old.dead = true;
    });
  }

  if (t.kind == Running::Kind::value && t.from) {
    glm::vec3 current{0.0f};
    if (!guarded(t.owner, "get", [&] { current = t.get(); })) return 0;
    t.before_from = current;
    if (!guarded(t.owner, "set", [&] { t.set(masked(*t.from, t.axes, current)); })) return 0;
  }

  t.id = next_id_++;
  const TweenId id = t.id;
  (updating_ ? started_while_updating_ : tweens_).push_back(std::move(t));
  return id;
}

TweenId TweenRunner::punch_scale(TweenOwner owner, std::function<glm::vec3()> get,
                                 std::function<void(glm::vec3)> set, glm::vec3 amount, float duration,
                                 LoopType loop) {
  TweenDesc desc;
  desc.owner = owner;
  desc.property = TweenProperty::scale;
  desc.get = std::move(get);
  desc.set = std::move(set);
  desc.punch = amount;
  desc.duration = duration;
  desc.loop = loop;
  return start(std::move(desc));
}

bool TweenRunner::begin(Running& t) {
  glm::vec3 current{0.0f};
  if (!guarded(t.owner, "get", [&] { current = t.get(); })) return false;
  t.begun = true;
  float distance = 0.0f;
  switch (t.kind) {
    case Running::Kind::value: {
      t.start = masked(t.from.value_or(current), t.axes, current);
      if (t.to) t.end = *t.to;
      else if (t.by) t.end = t.start + *t.by;
      else if (t.from) t.end = t.before_from;
      else t.end = t.start;
      t.end = masked(t.end, t.axes, current);
      distance = glm::length(t.end - t.start);
      break;
    }
    case Running::Kind::punch:
      t.start = t.end = current;
      break;
    case Running::Kind::path: {
      // Components the tween does not write take the current value, so they add no length.
      for (glm::vec3& p : t.path) p = masked(p, t.axes, current);
      if (t.path_from_current) t.path.insert(t.path.begin(), current);
      t.curve = PathCurve(std::move(t.path), t.path_shape);
      t.path = {};
      t.start = t.curve.points().front();
      t.end = t.curve.points().back();
      distance = t.curve.length();
      break;
    }
  }
  if (t.speed) t.duration = distance / *t.speed;
  return true;
}

glm::vec3 TweenRunner::value_at(const Running& t, double phase_d) const {
  const auto phase = static_cast<float>(phase_d);
  switch (t.kind) {
    case Running::Kind::value: return t.start + (t.end - t.start) * ease(t.ease, phase);
    case Running::Kind::punch: return t.start + t.punch * punch_curve(phase);
    case Running::Kind::path: return t.curve.at(ease(t.ease, phase));
  }
  return t.start;
}

glm::vec3 TweenRunner::final_value(const Running& t) const {
  if (t.kind == Running::Kind::punch || (t.kind == Running::Kind::value && t.ease == Ease::punch)) return t.start;
  return t.end;
}

bool TweenRunner::write(Running& t, glm::vec3 value) {
  const bool ok = guarded(t.owner, "set", [&] {
    if (t.all_axes) {
      t.set(value);
    } else {
      t.set(masked(value, t.axes, t.get()));
    }
  });
  if (!ok) t.dead = true;
  return ok;
}

void TweenRunner::advance(Running& t, float dt_f) {
  double dt = dt_f;
  if (!t.begun) {
    t.delay_left -= dt;
    if (t.delay_left > 0.0) return;
    dt = -t.delay_left;  // the part of the frame after the delay ended
    if (!begin(t)) {
      t.dead = true;
      return;
    }
  }
  t.elapsed += dt;
  const double d = t.duration;
  if (t.loop == LoopType::none) {
    if (t.elapsed >= d - end_slack(d)) {
      // A set that stopped its own tween has cancelled the completion too.
      if (!write(t, final_value(t)) || t.dead) return;
      t.dead = true;
      if (t.on_complete) completions_.push_back({t.id, t.owner, t.property, std::move(t.on_complete)});
      return;
    }
    write(t, value_at(t, t.elapsed / d));
    return;
  }
  if (d <= 0.0) {
    write(t, final_value(t));  // a zero-length loop rests on its end value
    return;
  }
  double phase = 0.0;
  if (t.loop == LoopType::loop) {
    t.elapsed = std::fmod(t.elapsed, d);  // kept small so long loops keep their precision
    phase = t.elapsed / d;
  } else {
    t.elapsed = std::fmod(t.elapsed, 2.0 * d);
    phase = t.elapsed <= d ? t.elapsed / d : 2.0 - t.elapsed / d;
  }
  write(t, value_at(t, phase));
}

void TweenRunner::update(float scaled_dt, float unscaled_dt) {
  updating_ = true;
  for (Running& t : tweens_) {
    if (t.dead || t.paused || is_held(t.owner)) continue;
    advance(t, t.ignore_time_scale ? unscaled_dt : scaled_dt);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const Running& t) { return t.dead; });
  for (Running& t : started_while_updating_) {
    if (!t.dead) tweens_.push_back(std::move(t));
  }
  started_while_updating_.clear();

  // Completion calls come last, so each sees every tween of this frame written; they may start
  // or stop tweens freely.
  calling_.swap(completions_);
  for (std::size_t i = 0; i < calling_.size(); ++i) {
    // Moved out first: a call that stops tweens may clear entries of calling_, its own included.
    const std::function<void()> call = std::move(calling_[i].call);
    if (call) guarded(calling_[i].owner, "on_complete", call);
  }
  calling_.clear();
}

template <class F> void TweenRunner::for_each_alive(F&& f) {
  for (Running& t : tweens_) {
    if (!t.dead) f(t);
  }
  for (Running& t : started_while_updating_) {
    if (!t.dead) f(t);
  }
}

template <class F> bool TweenRunner::any_alive(F&& f) const {
  const auto alive_and = [&](const Running& t) { return !t.dead && f(t); };
  return std::any_of(tweens_.begin(), tweens_.end(), alive_and) ||
         std::any_of(started_while_updating_.begin(), started_while_updating_.end(), alive_and);
}

template <class F> void TweenRunner::cancel_completions(F&& stops) {
  for (Completion& c : calling_) {
    if (stops(c)) c.call = nullptr;
  }
}

void TweenRunner::stop(TweenId id) {
  for_each_alive([&](Running& t) {
    if (t.id == id) t.dead = true;
  });
  cancel_completions([&](const Completion& c) { return c.id == id; });
}

void TweenRunner::stop(TweenOwner owner, TweenProperty property) {
  for_each_alive([&](Running& t) {
    if (t.owner == owner && t.property == property) t.dead = true;
  });
  cancel_completions([&](const Completion& c) { return c.owner == owner && c.property == property; });
}

void TweenRunner::stop_all(TweenOwner owner) {
  for_each_alive([&](Running& t) {
    if (t.owner == owner) t.dead = true;
  });
  cancel_completions([&](const Completion& c) { return c.owner == owner; });
}

void TweenRunner::clear() {
  for_each_alive([](Running& t) { t.dead = true; });
  cancel_completions([](const Completion&) { return true; });
  held_.clear();
  if (!updating_) {
    tweens_.clear();
    started_while_updating_.clear();
  }
}

void TweenRunner::pause(TweenOwner owner) {
  for_each_alive([&](Running& t) {
    if (t.owner == owner) t.paused = true;
  });
}

void TweenRunner::resume(TweenOwner owner) {
  for_each_alive([&](Running& t) {
    if (t.owner == owner) t.paused = false;
  });
}

void TweenRunner::set_held(TweenOwner owner, bool held) {
  if (owner == 0) return;
  const auto it = std::lower_bound(held_.begin(), held_.end(), owner);
  const bool present = it != held_.end() && *it == owner;
  if (held && !present) held_.insert(it, owner);
  if (!held && present) held_.erase(it);
}

bool TweenRunner::is_held(TweenOwner owner) const {
  return !held_.empty() && std::binary_search(held_.begin(), held_.end(), owner);
}

bool TweenRunner::is_tweening(TweenOwner owner) const {
  return any_alive([&](const Running& t) { return t.owner == owner; });
}

bool TweenRunner::is_tweening(TweenOwner owner, TweenProperty property) const {
  return any_alive([&](const Running& t) { return t.owner == owner && t.property == property; });
}

bool TweenRunner::is_running(TweenId id) const {
  return id != 0 && any_alive([&](const Running& t) { return t.id == id; });
}

std::size_t TweenRunner::alive_count() const {
  std::size_t n = 0;
  for (const Running& t : tweens_) n += t.dead ? 0 : 1;
  for (const Running& t : started_while_updating_) n += t.dead ? 0 : 1;
  return n;
}

void TweenRunner::alive_owners(std::vector<TweenOwner>& out) const {
  out.clear();
  for (const auto* list : {&tweens_, &started_while_updating_}) {
    for (const Running& t : *list) {
      if (!t.dead && t.owner != 0) out.push_back(t.owner);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace engine
