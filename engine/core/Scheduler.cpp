/*
 * Runs coroutine routines and delayed operation calls on behalf of behaviours. start() runs a
 * routine to its first wait; after that, run() resumes it in the pass where ready() says the wait
 * is over. Stopping only marks a chain as finished, and collect() frees it once depth_ is back to
 * zero, so code still executing keeps its frame. Delayed calls live in their own list and run at
 * the end of the update pass. The free functions at the bottom build the waits that routines
 * await.
 */
#include "Scheduler.h"

#include <algorithm>

#include "WorldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

constinit PerRuntime<Scheduler> scheduler_value;

Scheduler& scheduler() {
  return *scheduler_value;
}

// The frame and pass stamped here let ready() tell a wait made just now from an older one. Outside
// run() the pass is -1.
void set_wait(Chain* chain, Wait wait) {
  if (!chain) return;
  wait.frame = Time::frame_count();
  wait.phase = scheduler().current_pass();
  chain->wait = std::move(wait);
}

// The leaf is the innermost suspended coroutine; resume() continues there rather than at the root.
void set_leaf(Chain* chain, std::coroutine_handle<> leaf) {
  if (chain) chain->leaf = leaf;
}

// When a nested routine ends, control passes straight to the one awaiting it, which becomes the
// leaf again. A root has no continuation, so the no-op handle returns control to resume().
std::coroutine_handle<> PromiseBase::finish() noexcept {
  if (continuation) {
    set_leaf(chain, continuation);
    return continuation;
  }
  return std::noop_coroutine();
}

// Returns 0 when there is nothing to run; real ids start at 1. A routine that completes during
// this first resume still yields its id, but is_running() is then false.
RoutineId Scheduler::start(Behaviour& owner, Routine<> routine, std::string name) {
  if (!routine.valid() || routine.done()) return 0;
  auto chain = std::make_unique<Chain>();
  chain->id = next_id_++;
  chain->owner = &owner;
  chain->owner_object = &owner.object();
  chain->name = std::move(name);
  chain->root = std::move(routine);
  chain->leaf = chain->root.handle();
  // Must be set before the first resume, since waits reach the chain through the promise.
  chain->root.handle().promise().chain = chain.get();
  Chain* raw = chain.get();
  chains_.push_back(std::move(chain));
  by_id_[raw->id] = raw;
  resume(*raw);  // runs to its first wait now
  return raw->id;
}

void Scheduler::resume(Chain& c) {
  c.running = true;
  c.wait = {};
  // While depth_ is raised, a stop made from inside the routine cannot free the frame being
  // executed.
  ++depth_;
  c.leaf.resume();
  --depth_;
  c.running = false;
  if (c.root.done()) {
    c.finished = true;
    if (auto& err = c.root.handle().promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        // The routine may have outlived its owner, so the report falls back to a generic name and
        // no object.
        Behaviour* b = c.owner.get();
        report_unhandled(b ? b->type_name() : std::string("routine"), c.name.empty() ? "routine" : c.name, e.what(),
                         b ? &b->object() : nullptr);
      } catch (...) {
        report_unhandled("routine", c.name, "unknown exception");
      }
      err = nullptr;
    }
  }
}

bool Scheduler::ready(const Chain& c, SchedulerPass pass) const {
  const Wait& w = c.wait;
  const std::uint64_t frame = Time::frame_count();
  // Awaited during frame 10's update, this wait ends in frame 10's end-of-frame pass; awaited
  // within that pass, it ends in frame 11's.
  if (w.kind == Wait::Kind::end_of_frame)
    return pass == pass_end_of_frame && !(w.frame == frame && w.phase == pass_end_of_frame);
  // Other waits last until a later frame's update, so even a zero-second wait or an already true
  // predicate costs one frame.
  if (pass != pass_update || w.frame >= frame) return false;
  switch (w.kind) {
    case Wait::Kind::none:
    case Wait::Kind::next_frame: return true;
    // The small tolerance absorbs rounding: a deadline of 2.0 counts as reached at 1.9999995.
    case Wait::Kind::game_time: return Time::time() + 1e-6 >= w.until;
    case Wait::Kind::real_time: return Time::unscaled_time() + 1e-6 >= w.until;
    case Wait::Kind::predicate: return !w.predicate || w.predicate();
    case Wait::Kind::end_of_frame: return false;
  }
  return false;
}

void Scheduler::run(SchedulerPass pass) {
  if (chains_.empty() && (pass != pass_update || calls_.empty())) return;  // nothing waits: the usual frame
  pass_ = pass;
  // Chains are freed only after the pass: a wait predicate, a routine or a delayed call may stop
  // routines (its own among them) while the loop still holds one.
  ++depth_;
  const std::size_t n = chains_.size();  // routines started during the pass wait for the next one
  for (std::size_t i = 0; i < n && i < chains_.size(); ++i) {
    Chain& c = *chains_[i];
    if (c.finished || c.running) continue;
    Behaviour* owner = c.owner.get();
    // An inactive owner ends the routine for good; reactivating the object does not bring it back.
    if (!owner || !owner->object().active_in_hierarchy()) {
      c.finished = true;
      continue;
    }
    // The owner is looked up again after the predicate, which may have destroyed it.
    const auto failed = [&c](const char* what) {
      Behaviour* b = c.owner.get();
      report_unhandled(b ? b->type_name() : std::string("routine"), c.name.empty() ? "until" : c.name, what,
                       b ? &b->object() : nullptr);
      c.finished = true;
    };
    bool go = false;
    try {
      go = ready(c, pass);
    } catch (const std::exception& e) {
      failed(e.what());
    } catch (...) {
      failed("unknown exception");
    }
    // The predicate may have stopped this routine or deactivated its object.
    Behaviour* still = c.owner.get();
    if (go && !c.finished && still && still->object().active_in_hierarchy()) resume(c);
  }
  if (pass == pass_update) run_delayed_calls();
  --depth_;
  pass_ = -1;
  collect();
}

void Scheduler::run_delayed_calls() {
  const double now = Time::time();
  const std::size_t n = calls_.size();
  // The count is fixed so that calls added meanwhile wait for the next pass; the size check covers
  // clear() emptying the list from within a call.
  for (std::size_t i = 0; i < n && i < calls_.size(); ++i) {
    if (calls_[i].cancelled || calls_[i].at > now + 1e-6) continue;
    // A copy, because the operation may schedule more calls and reallocate the list.
    DelayedCall call = calls_[i];
    // Rearmed before the call, so a cancel from inside it holds. Due at 1.0 with rate 0.5, a call
    // run at 1.2 is next due at 1.5; run at 3.0, it is next due at 3.0001, and the missed repeats
    // are dropped.
    if (call.rate > 0) calls_[i].at = std::max(call.at + call.rate, now + 1e-4);
    else calls_[i].cancelled = true;
    Behaviour* b = call.owner.get();
    if (!b) { calls_[i].cancelled = true; continue; }
    const OperationInfo* op = b->type() ? b->type()->operation(call.operation) : nullptr;
    if (!op) continue;
    WorldAccess::call(*b, op->name.c_str(), [&] { op->call(*b, Value{}); });
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

void Scheduler::collect() {
  // The finished marks stay, so a later collect() at depth zero picks these chains up.
  if (depth_ > 0) return;
  auto keep = std::remove_if(chains_.begin(), chains_.end(), [&](const std::unique_ptr<Chain>& c) {
    if (!c->finished || c->running) return false;
    by_id_.erase(c->id);
    return true;
  });
  // Destroying a frame may run destructors that start or stop routines: move them out first.
  std::vector<std::unique_ptr<Chain>> dead(std::make_move_iterator(keep), std::make_move_iterator(chains_.end()));
  chains_.erase(keep, chains_.end());
  ++depth_;
  dead.clear();
  --depth_;
}

// A routine that stops itself keeps running to its next suspension and is not resumed after that.
void Scheduler::stop(RoutineId id) {
  auto it = by_id_.find(id);
  if (it != by_id_.end()) it->second->finished = true;
  collect();
}

void Scheduler::stop_named(const Behaviour* owner, std::string_view name) {
  for (auto& c : chains_)
    if (c->owner.get() == owner && c->name == name) c->finished = true;
  collect();
}

// Also finishes routines whose owner no longer exists, whichever behaviour is being stopped.
void Scheduler::stop_owner(const Behaviour* owner) {
  for (auto& c : chains_)
    if (c->owner.get() == owner || !c->owner) c->finished = true;
  collect();
}

void Scheduler::stop_object(const SceneObject* object) {
  for (auto& c : chains_)
    if (c->owner_object == object || !c->owner) c->finished = true;
  collect();
}

bool Scheduler::is_running(RoutineId id) const {
  auto it = by_id_.find(id);
  return it != by_id_.end() && !it->second->finished;
}

std::size_t Scheduler::running_count() const {
  return static_cast<std::size_t>(std::count_if(chains_.begin(), chains_.end(), [](const auto& c) { return !c->finished; }));
}

void Scheduler::invoke(Behaviour& owner, std::string_view operation, double delay, double rate) {
  const OperationInfo* op = owner.type() ? owner.type()->operation(operation) : nullptr;
  if (!op) {
    log::errorf("Cannot invoke {}.{}: no such operation", owner.type_name(), operation);
    return;
  }
  // Delayed calls pass an empty Value, so an operation that expects an argument is refused up
  // front.
  if (op->arg != ValueKind::none) {
    log::errorf("Cannot invoke {}.{}: it takes an argument", owner.type_name(), operation);
    return;
  }
  // A negative delay counts as zero, and a rate of zero or less means a single call. Repeated
  // requests are not merged: two invokes give two calls.
  calls_.push_back({Ref<Behaviour>(&owner), std::string(operation), Time::time() + std::max(0.0, delay), rate, false});
}

// Only marks the entries, since run_delayed_calls() may be indexing the list; it erases them after
// its loop.
void Scheduler::cancel_invoke(const Behaviour* owner, std::string_view operation) {
  for (auto& c : calls_)
    if (c.owner.get() == owner && (operation.empty() || c.operation == operation)) c.cancelled = true;
}

// A one-shot call already reads as not pending while its own operation runs.
bool Scheduler::is_invoking(const Behaviour* owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.owner.get() == owner && (operation.empty() || c.operation == operation);
  });
}

// Called from inside a routine or pass, it leaves the finished chains for a later collect(), but
// drops delayed calls at once.
void Scheduler::clear() {
  for (auto& c : chains_) c->finished = true;
  collect();
  calls_.clear();
}

}  // namespace detail

// The deadline is fixed when this is called: seconds(0.5) at game time 2.0 gives 2.5.
detail::WaitAwaiter seconds(double s) {
  Wait w;
  w.kind = Wait::Kind::game_time;
  w.until = Time::time() + s;
  return {std::move(w)};
}

detail::WaitAwaiter realtime(double s) {
  Wait w;
  w.kind = Wait::Kind::real_time;
  w.until = Time::unscaled_time() + s;
  return {std::move(w)};
}

detail::WaitAwaiter next_frame() {
  Wait w;
  w.kind = Wait::Kind::next_frame;
  return {std::move(w)};
}

detail::WaitAwaiter end_of_frame() {
  Wait w;
  w.kind = Wait::Kind::end_of_frame;
  return {std::move(w)};
}

// Polled in update passes while the owner is active; an exception from the predicate ends the
// routine, and an empty function counts as true.
detail::WaitAwaiter until(std::function<bool()> predicate) {
  Wait w;
  w.kind = Wait::Kind::predicate;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

}  // namespace engine
