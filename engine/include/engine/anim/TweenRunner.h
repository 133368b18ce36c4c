#pragma once
// Runs every tween of the engine; `update` is called once a frame on the main loop.
//
// Replace rule: starting a tween for an owner and a property (position, scale or rotation) stops
// the owner's earlier tween of that property at once, wherever it is, without its completion
// call; `other` tweens and tweens without an owner never replace anything.
// A tween ends on the update at which its elapsed time reaches its duration, float frame times
// allowed for (sixty 1/60 s frames end a 1 s tween).
// Stopping leaves the value where it is and never calls `on_complete`, not even for a tween that
// ended this frame and whose call is still waiting behind another tween's completion.
// Callbacks (get, set, on_complete) that throw are logged and the runner goes on; a tween whose
// get or set throws is dropped (its target is most likely gone). Tweens may be started and
// stopped from inside any callback.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Starts a tween (Tween.h); a "from" value is written at once. Returns 0 and logs an error when
  // the description cannot run (no get or set, a callback that throws).
  TweenId start(TweenDesc desc);
  // Shakes a scale by `amount` over `duration` seconds and returns it exactly to where it was.
  TweenId punch_scale(TweenOwner owner, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                      glm::vec3 amount, float duration, LoopType loop = LoopType::none);

  // Advances every running tween: by `scaled_dt`, or `unscaled_dt` for those that ignore the time
  // scale (seconds); then calls the completion callbacks of the tweens that ended.
  void update(float scaled_dt, float unscaled_dt);

  void stop(TweenId id);
  void stop(TweenOwner owner, TweenProperty property);
  void stop_all(TweenOwner owner);
  // Stops every tween (a scene change).
  void clear();
  // Freezes / thaws the owner's tweens, delays included. Tweens started later are not paused.
  void pause(TweenOwner owner);
  void resume(TweenOwner owner);
  // Holds (or releases) every tween of the owner, also those started while it is held, apart
  // from pause and resume: a tween of an inactive object waits until the object is shown again.
  void set_held(TweenOwner owner, bool held);
  bool is_held(TweenOwner owner) const;

  // True while the owner has a tween that has not ended or been stopped (paused and still
  // delayed tweens count).
  bool is_tweening(TweenOwner owner) const;
  bool is_tweening(TweenOwner owner, TweenProperty property) const;
  bool is_running(TweenId id) const;
  // Number of tweens that have not ended or been stopped.
  std::size_t alive_count() const;
  // The owners (not 0) that have such a tween, sorted, each once; `out` is replaced.
  void alive_owners(std::vector<TweenOwner>& out) const;
  // True when update() has nothing to do: no tween and no completion call is waiting.
  bool idle() const { return tweens_.empty() && started_while_updating_.empty() && completions_.empty(); }

 private:
  struct Running;

  void advance(Running& tween, float dt);
  bool begin(Running& tween);
  bool write(Running& tween, glm::vec3 value);
  glm::vec3 value_at(const Running& tween, double phase) const;
  glm::vec3 final_value(const Running& tween) const;
  template <class F> void for_each_alive(F&& f);
  template <class F> bool any_alive(F&& f) const;

  std::vector<Running> tweens_;
  std::vector<Running> started_while_updating_;
  struct Completion {
    TweenId id;
    TweenOwner owner;
    TweenProperty property;
    std::function<void()> call;
  };
  // Drops the completion calls still due this frame of the tweens that `stops` says are stopped.
  template <class F> void cancel_completions(F&& stops);
  std::vector<Completion> completions_;
  std::vector<Completion> calling_;
  std::vector<TweenOwner> held_;  // sorted
  TweenId next_id_ = 1;
  bool updating_ = false;
};

}  // namespace engine
