#pragma once
// Internal: runs routines and delayed calls for the world.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::detail {

struct Chain {
  RoutineId id = 0;
  Ref<Behaviour> owner;
  const SceneObject* owner_object = nullptr;  // compared only, never dereferenced
  std::string name;
  Routine<> root;
  std::coroutine_handle<> leaf;
  Wait wait;
  bool finished = false;
  bool running = false;
};

struct DelayedCall {
  Ref<Behaviour> owner;
  std::string operation;
  double at = 0;
  double rate = 0;
  bool cancelled = false;
};

enum SchedulerPass { pass_update = 0, pass_end_of_frame = 1 };

class Scheduler {
 public:
  RoutineId start(Behaviour& owner, Routine<> routine, std::string name);
  void stop(RoutineId id);
  void stop_named(const Behaviour* owner, std::string_view name);
  void stop_owner(const Behaviour* owner);
  void stop_object(const SceneObject* object);
  bool is_running(RoutineId id) const;
  std::size_t running_count() const;

  void invoke(Behaviour& owner, std::string_view operation, double delay, double rate);
  void cancel_invoke(const Behaviour* owner, std::string_view operation);  // empty name: all
  bool is_invoking(const Behaviour* owner, std::string_view operation) const;

  // Resumes every routine whose wait is over (and, in the update pass, runs due delayed calls).
  void run(SchedulerPass pass);
  // Destroys finished and stopped routines that are not running.
  void collect();
  void clear();
  int current_pass() const { return pass_; }

 private:
  bool ready(const Chain& c, SchedulerPass pass) const;
  void resume(Chain& c);
  void run_delayed_calls();

  std::vector<std::unique_ptr<Chain>> chains_;
  std::unordered_map<RoutineId, Chain*> by_id_;
  std::vector<DelayedCall> calls_;
  RoutineId next_id_ = 1;
  int pass_ = -1;
  int depth_ = 0;
};

Scheduler& scheduler();

}  // namespace engine::detail
