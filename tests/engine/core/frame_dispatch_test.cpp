// Which behaviours each per-frame pass calls, and module hooks that change the hook list mid-pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

using engine::Behaviour;
using engine::detail::behaviour_hooks;
namespace hook = engine::detail;

// A static inside the function exists from its first use on. It is shared by the tests of this
// file, so a test clears it before the frames it wants to measure.
std::vector<std::string>& calls() {
  static std::vector<std::string> v;
  return v;
}

struct Plain : Behaviour {};
struct Updates : Behaviour {
  void update() override { calls().push_back("Updates.update"); }
};
// Overridden in a base between Behaviour and the class.
struct Derived : Updates {};
// The override is private, so code outside the class cannot name it, yet it must be found and
// called through the base.
struct Private : Behaviour {
 private:
  void late_update() override { calls().push_back("Private.late_update"); }
};
struct Fixed : Behaviour {
  void fixed_update() override { calls().push_back("Fixed.fixed_update"); }
};
// The hooks of this type and the next have empty bodies because only their detection is tested,
// not a collision.
struct Touching : Behaviour {
  void on_collision_stay_2d(const engine::Collision2D&) override {}
};
// Overrides two hooks, so its two bits must appear together.
struct Triggered : Behaviour {
  void on_trigger_enter_2d(engine::Collider2D&) override {}
  void on_trigger_exit_2d(engine::Collider2D&) override {}
};
// A class that starts but has no per-frame hook still gets its start.
struct Starter : Behaviour {
  void start() override { calls().push_back("Starter.start"); }
};

// The hooks a class overrides are worked out from its type alone, as a set of bits. Exact equality
// catches a bit too many as well as one missing; start() has no bit, so Starter expects 0.
TEST(FrameDispatch, EachClassIsInThePassesItOverrides) {
  struct Case {
    unsigned got, want;
  } cases[] = {
      {behaviour_hooks<Plain>(), 0},
      {behaviour_hooks<Updates>(), hook::hook_update},
      {behaviour_hooks<Derived>(), hook::hook_update},
      {behaviour_hooks<Private>(), hook::hook_late_update},
      {behaviour_hooks<Fixed>(), hook::hook_fixed_update},
      {behaviour_hooks<Touching>(), hook::hook_collision_stay},
      {behaviour_hooks<Triggered>(), hook::hook_trigger_enter | hook::hook_trigger_exit},
      {behaviour_hooks<Starter>(), 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(FrameDispatch, PassesCallOnlyOverriddenHooksInCreationOrder) {
  testing_support::Harness h{testing_support::fixture_content()};
  engine::register_type<Derived>("DispatchDerived");  // created by name: the registry carries the bits
  auto* o = engine::SceneObject::create("o");
  o->add_component<Plain>();
  o->add_component("DispatchDerived");
  o->add_component<Private>();
  o->add_component<Fixed>();
  o->add_component<Starter>();
  o->add_component<Updates>();
  // Drops whatever was recorded while the components were being added.
  calls().clear();
  h.frame();
  h.frame();
  h.frame();
  // How often the fixed step runs in a frame depends on the two step lengths, so those calls are
  // filtered out and only required to happen at all.
  std::vector<std::string> frame;
  for (const auto& c : calls())
    if (c != "Fixed.fixed_update") frame.push_back(c);
  // Two updates a frame come from Derived and Updates, which record the same name. Starter.start
  // comes first although it was added after Derived, so starts run ahead of the update pass, and
  // only in the first of the three frames.
  EXPECT_EQ(frame, (std::vector<std::string>{"Starter.start", "Updates.update", "Updates.update", "Private.late_update",
                                             "Updates.update", "Updates.update", "Private.late_update",
                                             "Updates.update", "Updates.update", "Private.late_update"}));
  EXPECT_NE(std::find(calls().begin(), calls().end(), "Fixed.fixed_update"), calls().end());

  // A disabled behaviour leaves every pass; enabled again, it is back in its place.
  o->get_component<Private>()->set_enabled(false);
  calls().clear();
  h.frame();
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Private.late_update"), 0);
  o->get_component<Private>()->set_enabled(true);
  calls().clear();
  h.frame();
  // Exactly one call: enabling it again must not enter it in the pass twice.
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Private.late_update"), 1);
  engine::destroy_immediate(o);
}

TEST(FrameDispatch, AHookRemovedMidPassDoesNotRunAndOneAddedWaitsForTheNextPass) {
  testing_support::Harness h{testing_support::fixture_content()};
  auto& w = engine::World::get();
  std::vector<std::string> ran;
  // Declared ahead of the hooks because the first one captures them by reference; second gets its
  // value only after that lambda is made.
  int second = 0, added = 0;
  const int first = w.add_hook(engine::Phase::late, "first", [&] {
    ran.push_back("first");
    w.remove_hook(second);
    // 0 stands for "not added yet" and keeps a second run from adding another hook.
    if (added == 0) added = w.add_hook(engine::Phase::late, "added", [&] { ran.push_back("added"); });
    w.remove_hook(first);  // removing itself while it runs
  });
  second = w.add_hook(engine::Phase::late, "second", [&] { ran.push_back("second"); });
  h.frame();
  // One pass: second was removed before its turn, and added joined too late for this pass.
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  h.frame();
  // First removed itself, so the next pass runs the added hook alone.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
  // The hook writes to a local vector, so it must be gone before this test returns.
  w.remove_hook(added);
  h.frame();
  EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
