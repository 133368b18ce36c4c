#include "engine/core/World.h"

// The world: the three object sets, the behaviour list, the frame and destruction.
//
// Sections, in order:
//   sets and tracking   roots per object set, the flat behaviour list (compacted when half empty)
//   activation          enable/disable and tree (de)activation, hooks run after flags settle
//   frame hooks         add_hook/remove_hook, run_hooks, dispatch of one lifecycle hook
//   frame               World::frame: the phases in the order of the architecture notes
//   destruction         marking a dying tree at once, deleting it at the end of the frame
//   copies              instantiate: registered fields copied, references inside the tree remapped
// Rules kept: a hook never sees a half-updated tree; nothing is deleted while a pass walks it.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "BehaviourAccess.h"
#include "Scheduler.h"
#include "WorldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

// One pass's behaviours in tracking order. An untracked behaviour's entry turns null and is
// squeezed out later, never while a pass walks the list.
namespace detail {
struct DispatchList {
  std::vector<Behaviour*> items;
  std::size_t nulls = 0;
};
enum DispatchKind : std::size_t { list_start, list_update, list_fixed_update, list_late_update, list_count };
}  // namespace detail
using detail::DispatchList;
using enum detail::DispatchKind;

struct World::Impl {
  std::vector<SceneObject*> roots[3];
  // Behaviours not yet started, and those overriding each per-frame hook.
  DispatchList lists[list_count];
  struct Hook {
    int id;
    std::string name;
    std::function<void()> fn;
    bool removed = false;
  };
  static constexpr std::size_t phase_count = static_cast<std::size_t>(Phase::frame_end) + 1;
  // Per phase; a hook lives behind a pointer so one may add hooks while it runs.
  std::vector<std::unique_ptr<Hook>> hooks[phase_count];
  int running_hooks = 0;
  bool hooks_removed = false;
  int next_hook = 1;
  struct Pending {
    Ref<SceneObject> object;
    Ref<Component> component;
    double at;
  };
  std::vector<Pending> pending;
  double fixed_accumulator = 0;
};

namespace {
constinit PerRuntime<World> the_world;
}  // namespace

World& World::get() { return *the_world; }

namespace detail {
void tear_down_world() {
  if (World* w = the_world.find()) w->clear();
}
}  // namespace detail

World::World() : impl_(std::make_unique<Impl>()) {}

const std::vector<SceneObject*>& World::roots(ObjectSet set) const { return impl_->roots[static_cast<int>(set)]; }

void WorldAccess::add_root(World& w, SceneObject* o, ObjectSet set) {
  o->root_set_ = set;
  w.impl_->roots[static_cast<int>(set)].push_back(o);
}

void WorldAccess::remove_root(World& w, SceneObject* o) {
  for (auto& list : w.impl_->roots) list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

void WorldAccess::move_root(World& w, SceneObject* o, ObjectSet set) {
  if (o->parent()) o = o->root();
  if (o->root_set_ == set) return;
  remove_root(w, o);
  add_root(w, o, set);
  o->refresh_active_in_hierarchy(true);
}

void WorldAccess::set_root_index(World& w, SceneObject* o, int index) {
  auto& list = w.impl_->roots[static_cast<int>(o->root_set_)];
  list.erase(std::remove(list.begin(), list.end(), o), list.end());
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, o);
}

namespace {

void add_to(DispatchList& list, Behaviour* b, int& index) {
  index = static_cast<int>(list.items.size());
  list.items.push_back(b);
}

}  // namespace

void WorldAccess::track(World& w, Behaviour* b) {
  auto& lists = w.impl_->lists;
  if (!b->started_) add_to(lists[list_start], b, b->dispatch_index_[list_start]);
  if (BehaviourAccess::has_hook(*b, detail::hook_update)) add_to(lists[list_update], b, b->dispatch_index_[list_update]);
  if (BehaviourAccess::has_hook(*b, detail::hook_fixed_update))
    add_to(lists[list_fixed_update], b, b->dispatch_index_[list_fixed_update]);
  if (BehaviourAccess::has_hook(*b, detail::hook_late_update))
    add_to(lists[list_late_update], b, b->dispatch_index_[list_late_update]);
}

void WorldAccess::untrack(World& w, Behaviour* b) {
  for (std::size_t k = 0; k < list_count; ++k) {
    DispatchList& list = w.impl_->lists[k];
    int& index = b->dispatch_index_[k];
    if (index >= 0 && index < static_cast<int>(list.items.size()) && list.items[static_cast<std::size_t>(index)] == b) {
      list.items[static_cast<std::size_t>(index)] = nullptr;
      ++list.nulls;
    }
    index = -1;
  }
}

void WorldAccess::enable_behaviour(World&, Behaviour& b) {
  Ref<Behaviour> alive(&b);
  if (!b.awoken_) {
    b.awoken_ = true;
    call(b, "awake", [&] { b.awake(); });
  }
  if (!alive || !b.enabled_ || b.enable_called_ || !b.object().active_in_hierarchy()) return;
  b.enable_called_ = true;
  BehaviourAccess::refresh_passes(b);
  call(b, "on_enable", [&] { b.on_enable(); });
}

void WorldAccess::disable_behaviour(World&, Behaviour& b) {
  if (!b.enable_called_) return;
  b.enable_called_ = false;
  BehaviourAccess::refresh_passes(b);
  call(b, "on_disable", [&] { b.on_disable(); });
}

void WorldAccess::activate_tree(World& w, SceneObject& o) {
  std::vector<Ref<Behaviour>> list;
  for (const auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
  for (const auto& ref : list)
    if (Behaviour* b = ref.get(); b && o.active_in_hierarchy()) enable_behaviour(w, *b);
}

void WorldAccess::deactivate_tree(World& w, SceneObject& o) {
  detail::scheduler().stop_object(&o);
  std::vector<Ref<Behaviour>> list;
  for (const auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
  for (const auto& ref : list)
    if (Behaviour* b = ref.get()) disable_behaviour(w, *b);
}

int World::add_hook(Phase phase, std::string name, std::function<void()> fn) {
  const int id = impl_->next_hook++;
  auto hook = std::make_unique<Impl::Hook>(Impl::Hook{id, std::move(name), std::move(fn)});
  impl_->hooks[static_cast<std::size_t>(phase)].push_back(std::move(hook));
  return id;
}

namespace {

void sweep_removed_hooks(WorldAccess::Impl& impl) {
  for (auto& list : impl.hooks) std::erase_if(list, [](const auto& h) { return h->removed; });
  impl.hooks_removed = false;
}

}  // namespace

void World::remove_hook(int id) {
  for (auto& list : impl_->hooks)
    for (auto& h : list)
      if (h->id == id) h->removed = true;  // a removed hook no longer runs, even later in this pass
  impl_->hooks_removed = true;
  if (impl_->running_hooks == 0) sweep_removed_hooks(*impl_);
}

namespace {

void run_hooks(WorldAccess::Impl& impl, Phase phase) {
  // Hooks added during the pass wait for the next one; the list may grow, its hooks never move.
  auto& list = impl.hooks[static_cast<std::size_t>(phase)];
  const std::size_t n = list.size();
  ++impl.running_hooks;
  for (std::size_t i = 0; i < n; ++i) {
    WorldAccess::Impl::Hook& h = *list[i];
    if (h.removed) continue;
    try {
      h.fn();
    } catch (const std::exception& e) {
      report_unhandled("engine", h.name, e.what());
    } catch (...) {
      report_unhandled("engine", h.name, "unknown exception");
    }
  }
  if (--impl.running_hooks == 0 && impl.hooks_removed) sweep_removed_hooks(impl);
}

constexpr std::size_t prefetch_ahead = 8;

// Walks by index and re-reads the size: a hook may track new behaviours (they wait for the next
// pass) or clear the world. Out of line and on its own cache line, so the hottest loop of a frame
// keeps one layout from build to build (its speed moved by several percent with the code before it).
template <class F>
[[gnu::noinline, gnu::aligned(64)]] void dispatch(DispatchList& list, std::uint8_t needs,
                                                  const char* hook, F&& fn) {
  const std::size_t n = list.items.size();
  for (std::size_t i = 0; i < n && i < list.items.size(); ++i) {
    Behaviour* b = list.items[i];
    // Behaviours lie apart in memory; asking a few places ahead hides most of the wait for them.
    if (i + prefetch_ahead < list.items.size()) __builtin_prefetch(list.items[i + prefetch_ahead]);
    if (!b || (BehaviourAccess::passes(*b) & needs) != needs) continue;
    WorldAccess::call(*b, hook, [&] { fn(*b); });
  }
}

}  // namespace

void World::frame(double unscaled_dt) {
  in_frame_ = true;
  Time::advance(unscaled_dt);
  run_hooks(*impl_, Phase::input);
  auto& lists = impl_->lists;
  // Drops the null entries of one list, and those `leaves` picks, keeping the order.
  auto squeeze = [&lists](std::size_t kind, auto leaves) {
    DispatchList& list = lists[kind];
    std::size_t kept = 0;
    for (Behaviour* b : list.items) {
      if (!b) continue;
      if (leaves(*b)) {
        b->dispatch_index_[kind] = -1;
        continue;
      }
      b->dispatch_index_[kind] = static_cast<int>(kept);
      list.items[kept++] = b;
    }
    list.items.resize(kept);
    list.nulls = 0;
  };

  // Fixed steps: at most four a frame, so one slow frame cannot make the next one slower.
  const double fixed = Time::fixed_delta_time();
  impl_->fixed_accumulator += Time::delta_time();
  int steps = 0;
  while (impl_->fixed_accumulator + 1e-9 >= fixed && steps < 4) {
    impl_->fixed_accumulator -= fixed;
    ++steps;
    Time::set_in_fixed_step(true);
    dispatch(lists[list_fixed_update], BehaviourAccess::pass_live, "fixed_update", [](Behaviour& b) { b.fixed_update(); });
    run_hooks(*impl_, Phase::fixed_step);
    Time::set_in_fixed_step(false);
  }
  if (steps == 4) impl_->fixed_accumulator = std::min(impl_->fixed_accumulator, fixed);

  // Start runs once, right before a behaviour's first update; started ones leave the list.
  {
    DispatchList& starts = lists[list_start];
    const std::size_t n = starts.items.size();
    bool started_any = false;
    for (std::size_t i = 0; i < n && i < starts.items.size(); ++i) {
      Behaviour* b = starts.items[i];
      if (!b || b->started_ || !b->is_active_and_enabled() || b->is_dying()) continue;
      b->started_ = true;
      BehaviourAccess::refresh_passes(*b);
      started_any = true;
      WorldAccess::call(*b, "start", [&] { b->start(); });
    }
    if (started_any || starts.nulls > 0) squeeze(list_start, [](const Behaviour& b) { return b.started_; });
  }
  constexpr std::uint8_t started_and_live = BehaviourAccess::pass_live | BehaviourAccess::pass_started;
  dispatch(lists[list_update], started_and_live, "update", [](Behaviour& b) { b.update(); });
  detail::scheduler().run(detail::pass_update);
  run_hooks(*impl_, Phase::animate);
  dispatch(lists[list_late_update], started_and_live, "late_update", [](Behaviour& b) { b.late_update(); });
  run_hooks(*impl_, Phase::late);
  run_hooks(*impl_, Phase::render);
  detail::scheduler().run(detail::pass_end_of_frame);
  WorldAccess::flush_destroyed(*this);
  run_hooks(*impl_, Phase::end_of_frame);
  run_hooks(*impl_, Phase::frame_end);

  for (std::size_t k = list_update; k < list_count; ++k)
    if (lists[k].nulls > 64 && lists[k].nulls * 2 > lists[k].items.size())
      squeeze(k, [](const Behaviour&) { return false; });
  in_frame_ = false;
}

// --- destruction -------------------------------------------------------------------------------

namespace {

void mark_destroying(SceneObject& o, std::vector<SceneObject*>& order) {
  order.push_back(&o);
  for (SceneObject* c : o.transform().children()) mark_destroying(*c, order);
}

}  // namespace

struct WorldAccess::Destruction {
  // The behaviours carry the mark too, so the frame's passes need not look at their objects.
  static void set_destroying(SceneObject& o) {
    o.destroying_ = true;
    for (const auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        b->dying_ = true;
        BehaviourAccess::refresh_passes(*b);
      }
  }
  static void destroy_now(World& w, SceneObject* o) {
    if (!o) return;
    std::vector<SceneObject*> order;
    mark_destroying(*o, order);
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    // on_disable for the active ones, then on_destroy for every behaviour that woke.
    for (auto& r : refs)
      if (SceneObject* x = r.get()) {
        set_destroying(*x);
        detail::scheduler().stop_object(x);
        for (const auto& c : x->components())
          if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            detail::scheduler().cancel_invoke(b, {});
            disable_behaviour(w, *b);
          }
      }
    for (auto& r : refs)
      if (SceneObject* x = r.get())
        for (std::size_t i = 0; i < x->components().size(); ++i)
          if (auto* b = dynamic_cast<Behaviour*>(x->components()[i].get()); b && b->awoken_)
            call(*b, "on_destroy", [&] { b->on_destroy(); });
    // Everything that was in the tree when destruction began goes, even what a hook re-parented
    // out of it: its routines are stopped and its on_destroy has run, so it could never live on.
    std::unordered_set<const SceneObject*> dying;  // compared only: some may be gone already
    for (auto& r : refs)
      if (r) dying.insert(r.get());
    std::vector<SceneObject*> escaped;
    for (std::size_t i = 1; i < refs.size(); ++i) {
      SceneObject* x = refs[i].get();
      if (!x) continue;
      SceneObject* parent = x->transform().parent();
      if (!parent || !dying.count(parent)) escaped.push_back(x);
    }
    for (SceneObject* x : escaped) {
      x->transform().detach_from_parent();
      delete_tree(w, x);
    }
    if (!refs.front()) return;  // a hook already destroyed it
    o->transform().detach_from_parent();
    delete_tree(w, o);
  }
  static void delete_tree(World& w, SceneObject* o) {
    const auto children = o->transform().children();
    for (SceneObject* c : children) {
      c->transform().parent_ = nullptr;
      delete_tree(w, c);
    }
    o->transform().children_.clear();
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) untrack(w, b);
    o->components_.clear();
    delete o;
  }
  static void destroy_component_now(World& w, Component* c) {
    SceneObject& o = c->object();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      detail::scheduler().stop_owner(b);
      detail::scheduler().cancel_invoke(b, {});
      disable_behaviour(w, *b);
      if (b->awoken_) call(*b, "on_destroy", [&] { b->on_destroy(); });
      untrack(w, b);
    }
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    BehaviourAccess::refresh_contact_hooks(o);
  }
};
using Destruction = WorldAccess::Destruction;

void WorldAccess::queue_destroy(World& w, SceneObject* o, double at) {
  if (!o) return;
  if (at <= Time::time()) {
    std::vector<SceneObject*> order;
    mark_destroying(*o, order);
    for (SceneObject* x : order) Destruction::set_destroying(*x);
  }
  w.impl_->pending.push_back({Ref<SceneObject>(o), {}, at});
}

void WorldAccess::queue_destroy(World& w, Component* c, double at) {
  if (c) w.impl_->pending.push_back({{}, Ref<Component>(c), at});
}

void WorldAccess::flush_destroyed(World& w) {
  const double now = Time::time();
  std::vector<Impl::Pending> due;
  std::erase_if(w.impl_->pending, [&](const Impl::Pending& p) {
    if (p.at > now + 1e-6) return false;
    due.push_back(p);
    return true;
  });
  for (auto& p : due) {
    if (Component* c = p.component.get()) Destruction::destroy_component_now(w, c);
    else if (SceneObject* o = p.object.get()) Destruction::destroy_now(w, o);
  }
}

void World::clear_scene() {
  auto roots = impl_->roots[static_cast<int>(ObjectSet::scene)];
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs) Destruction::destroy_now(*this, r.get());
  std::erase_if(impl_->pending, [](const Impl::Pending& p) { return !p.object.get() && !p.component.get(); });
}

void World::clear() {
  for (ObjectSet s : {ObjectSet::scene, ObjectSet::persistent, ObjectSet::templates}) {
    auto roots = impl_->roots[static_cast<int>(s)];
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs) Destruction::destroy_now(*this, r.get());
  }
  impl_->pending.clear();
  detail::scheduler().clear();
  for (auto& list : impl_->lists) list = {};  // every behaviour was untracked with its object
  impl_->fixed_accumulator = 0;
}

void destroy(SceneObject* o, float delay) {
  WorldAccess::queue_destroy(World::get(), o, Time::time() + std::max(0.f, delay));
}
void destroy(Component* c, float delay) {
  WorldAccess::queue_destroy(World::get(), c, Time::time() + std::max(0.f, delay));
}
void destroy_immediate(SceneObject* o) { Destruction::destroy_now(World::get(), o); }

void dont_destroy_on_load(SceneObject* o) {
  if (!o) return;
  WorldAccess::move_root(World::get(), o->root(), ObjectSet::persistent);
}

void report_unhandled(const std::string& type_name, std::string_view operation, const char* what,
                      const SceneObject* object) {
  if (object)
    log::errorf("Exception in {}.{} on '{}': {}", type_name, operation, object->name(), what);
  else
    log::errorf("Exception in {}.{}: {}", type_name, operation, what);
}

// --- copies --------------------------------------------------------------------------------------

namespace {

class TreeCopy final : public CopyContext {
 public:
  std::unordered_map<const Object*, Object*> map;
  Object* remap(Object* original) const override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

SceneObject* copy_tree(const SceneObject& src, TreeCopy& ctx, std::vector<std::pair<const Component*, Component*>>& comps) {
  SceneObject* o = SceneObject::create_detached(src.name());
  ctx.map[&src] = o;
  o->set_tag(src.tag());
  o->set_layer(src.layer());
  o->set_active(src.active_self());
  Transform& t = o->transform();
  const Transform& st = src.transform();
  t.set_local_position(st.local_position());
  t.set_local_euler_angles(st.local_euler_angles());
  t.set_local_scale(st.local_scale());
  if (st.has_rect()) {
    t.set_size(st.size());
    t.set_pivot(st.pivot());
  }
  for (const auto& c : src.components()) {
    if (!c->type() || !c->type()->create) continue;
    Component* copy = o->add_component(c->type()->name);
    if (!copy) continue;
    if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->set_enabled(sb->enabled());
    ctx.map[c.get()] = copy;
    comps.emplace_back(c.get(), copy);
  }
  for (SceneObject* child : st.children()) {
    SceneObject* cc = copy_tree(*child, ctx, comps);
    cc->transform().set_parent(o, false);
  }
  return o;
}

}  // namespace

static SceneObject* instantiate_impl(const SceneObject& original, SceneObject* parent, const glm::vec3* world_pos) {
  TreeCopy ctx;
  std::vector<std::pair<const Component*, Component*>> comps;
  SceneObject* copy = copy_tree(original, ctx, comps);
  for (auto& [from, to] : comps)
    for (const FieldInfo& f : from->type()->fields) {
      try {
        f.copy(*from, *to, ctx);
      } catch (const std::exception& e) {
        log::errorf("Copying field {} of {} failed: {}", f.name, from->describe(), e.what());
      }
    }
  for (auto& [from, to] : comps) to->on_loaded();
  if (!parent && !original.is_template()) {
    // A root copy of a nested object keeps where the original is in the world.
    const Transform& st = original.transform();
    copy->transform().set_local_position(st.position());
    copy->transform().set_rotation(st.rotation());
    copy->transform().set_local_scale(st.lossy_scale());
  }
  if (world_pos) {
    if (parent) copy->transform().set_local_position(parent->transform().inverse_transform_point(*world_pos));
    else copy->transform().set_local_position(*world_pos);
  }
  if (parent) copy->transform().set_parent(parent, false);
  else WorldAccess::move_root(World::get(), copy, ObjectSet::scene);
  return copy;
}

SceneObject* instantiate(const SceneObject& original, SceneObject* parent) {
  return instantiate_impl(original, parent, nullptr);
}

SceneObject* instantiate(const SceneObject& original, glm::vec3 world_position, SceneObject* parent) {
  return instantiate_impl(original, parent, &world_position);
}

}  // namespace engine
