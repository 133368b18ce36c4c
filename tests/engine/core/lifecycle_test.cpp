/*
 * Follows objects and behaviours through load, frames, activation and destruction, mostly by
 * reading the log that Probe writes to probe_calls(). A test loads or creates a few objects, runs
 * frames through the harness and compares the calls gathered since the last take(). That log is
 * shared by all probes, so it is cleared before each test and drained between steps. Other tests
 * cover messages, lookups, references to destroyed objects and children moved out of a tree while
 * it is being destroyed.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"

using engine::SceneObject;

namespace {

// Each test gets a fresh fixture object, and its harness is built before SetUp runs. Registration
// has to come before a load, because the loader refuses unknown types.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::register_type();
    probe_calls().clear();
  }
  testing_support::Harness h{testing_support::fixture_content()};
};

// Hands over the calls so far and empties the log, so the next comparison sees only what happened
// in between.
std::vector<std::string> take() {
  auto v = probe_calls();
  probe_calls().clear();
  return v;
}

TEST_F(Lifecycle, OrderOfHooksOverFramesAndDestroy) {
  auto roots = h.load_fixture(R"([
    {"id": "a", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"id": "b", "components": [{"type": "Probe", "label": "b"}]}]}])");
  // Loading wakes the tree parent first, and each probe is enabled right after its own awake,
  // before the child is woken.
  EXPECT_EQ(take(), (std::vector<std::string>{"a:awake", "a:on_enable", "b:awake", "b:on_enable"}));
  h.frame();
  // start waits for the first frame. The frame goes phase by phase: all starts, then all updates,
  // then all late updates.
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late_update",
                                              "b:late_update"}));
  engine::destroy(roots[0]);
  EXPECT_TRUE(engine::Ref<SceneObject>(roots[0]));  // still there until the frame ends
  h.frame();
  // The whole tree is disabled before the first on_destroy, so that hook finds nothing in the tree
  // still enabled.
  EXPECT_EQ(take(), (std::vector<std::string>{"a:on_disable", "b:on_disable", "a:on_destroy", "b:on_destroy"}));
  EXPECT_EQ(h.find("a"), nullptr);
}

// Acts on another object from inside update, to show what a change in the middle of a frame does
// to objects whose turn is still to come.
struct Killer : engine::Behaviour {
  engine::Ref<SceneObject> victim;
  bool deactivate = false;
  static void reflect(engine::TypeBuilder<Killer>& t) {
    t.field("victim", &Killer::victim);
    t.field("deactivate", &Killer::deactivate);
  }
  void update() override {
    // After the victim is destroyed the Ref tests false, so the second frame does not use it
    // again.
    if (!victim) return;
    if (deactivate) victim->set_active(false);
    else engine::destroy(victim.get());
  }
};

TEST_F(Lifecycle, DestroyedOrDeactivatedMidFrameGetsNoMoreCalls) {
  engine::register_type<Killer>("Killer");
  for (bool deactivate : {false, true}) {
    // Objects update in file order, so the killer acts before the victim's turn. Its "@v" points
    // to an object defined further down, which the loader allows.
    h.load_fixture(std::string(R"([{"id": "k", "components": [{"type": "Killer", "victim": "@v", "deactivate": )") +
                   (deactivate ? "true" : "false") +
                   R"(}]}, {"id": "v", "components": [{"type": "Probe", "label": "v"}]}])");
    take();
    h.frame();
    const auto calls = take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "v:update"), 0) << deactivate;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "v:on_disable"), 1) << deactivate;
    h.frame();
    // Both ways end in the first frame. In the second one the killer deactivates its victim again,
    // and that must not bring another on_disable.
    EXPECT_TRUE(take().empty());
    // The second pass loads the same ids, so the first pass's objects are removed.
    engine::World::get().clear();
  }
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndDisabledBehavioursDoNotStart) {
  auto roots = h.load_fixture(R"([{"id": "a", "active": false, "components": [{"type": "Probe", "label": "a"}]},
                                   {"id": "b", "components": [{"type": "Probe", "label": "b", "enabled": false}]}])");
  // The two kinds of "off" differ: a behaviour on an inactive object gets no awake at all, while a
  // disabled behaviour on an active object is woken but neither enabled nor started.
  EXPECT_EQ(take(), (std::vector<std::string>{"b:awake"}));
  h.frame();
  EXPECT_TRUE(take().empty());
  roots[0]->set_active(true);
  roots[1]->get<Probe>().set_enabled(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:awake", "a:on_enable", "b:on_enable"}));
  roots[0]->set_active(false);
  roots[0]->set_active(true);
  // awake happens once in a lifetime, so a second activation brings only on_enable.
  EXPECT_EQ(take(), (std::vector<std::string>{"a:on_disable", "a:on_enable"}));
}

TEST_F(Lifecycle, AnExceptionInAHookIsReportedAndTheFrameGoesOn) {
  h.load_fixture(R"([{"id": "a", "components": [{"type": "Probe", "label": "a", "throw_in_update": true}]},
                     {"id": "b", "components": [{"type": "Probe", "label": "b"}]}])");
  take();
  h.frame();
  const auto calls = take();
  // b comes after the throwing a in file order, so its update shows that the loop went on.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "b:update"), calls.end());
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Exception in Probe.update on 'a': boom"));
}

TEST_F(Lifecycle, MessagesReachEveryBehaviourOnTheObject) {
  auto roots = h.load_fixture(R"([{"id": "a", "components": [{"type": "Probe", "label": "x"}, {"type": "Probe", "label": "y"}]}])");
  take();
  // The result counts the behaviours that took the message, and both probes on the object did.
  EXPECT_EQ(roots[0]->send_message("Say", std::string("hi")), 2);
  EXPECT_EQ(take(), (std::vector<std::string>{"x:Say hi", "y:Say hi"}));
  EXPECT_EQ(roots[0]->send_message("Nothing"), 0);
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "Message Nothing has no receiver"));
}

TEST_F(Lifecycle, LookupsByNameTagAndTypeFollowHierarchyOrder) {
  // Tags must be known to the project before a file may use them.
  engine::Project::add_tag("star");
  auto roots = h.load_fixture(R"([
    {"id": "r1", "children": [{"id": "s1", "name": "s", "tag": "star"}, {"id": "s2", "name": "s", "tag": "star",
       "children": [{"id": "s3", "name": "deep", "tag": "star"}]}]},
    {"id": "r2", "tag": "star", "components": [{"type": "Probe", "label": "q"}]},
    {"id": "off", "tag": "star", "active": false}])");
  // The walk goes into depth first: s1, s2, then s3 under s2, and then r2. The inactive object is
  // left out.
  auto stars = SceneObject::find_objects_with_tag("star");
  ASSERT_EQ(stars.size(), 4u);
  EXPECT_EQ(stars[0]->name(), "s");
  EXPECT_EQ(stars[1]->transform().child(0)->name(), "deep");
  EXPECT_EQ(stars[2]->name(), "deep");
  EXPECT_EQ(stars[3]->name(), "r2");
  // Two siblings match this path, and the first one wins.
  EXPECT_EQ(SceneObject::find("r1/s"), stars[0]);
  EXPECT_EQ(SceneObject::find("deep"), stars[2]);
  EXPECT_EQ(SceneObject::find("off"), nullptr);
  EXPECT_EQ(SceneObject::find_object_of_type<Probe>(), &roots[1]->get<Probe>());
  EXPECT_THROW(roots[0]->get<Probe>(), engine::MissingComponent);
  // The Ref notices that its object is gone: it tests false and throws when used, where a raw
  // pointer would dangle.
  engine::Ref<SceneObject> gone(roots[1]);
  engine::destroy_immediate(roots[1]);
  EXPECT_FALSE(gone);
  EXPECT_THROW(gone->name(), engine::MissingReference);
}

}  // namespace

namespace {

// On destroy, hands its first child to another object: the "rescue" that used to leave the child
// half-destroyed for ever.
struct Rescuer : engine::Behaviour {
  engine::Ref<SceneObject> shelter;
  // The children are still attached when this runs. The emptiness check comes first because
  // front() on an empty list is undefined.
  void on_destroy() override {
    if (!object().transform().children().empty() && shelter)
      object().transform().children().front()->transform().set_parent(shelter.get());
  }
};

TEST_F(Lifecycle, AChildReparentedOutOfADyingTreeIsDestroyedWithIt) {
  engine::register_type<Rescuer>("Rescuer");
  // Both the deferred and the immediate way of destroying must end with the same result.
  for (const bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroy_immediate" : "destroy");
    SceneObject* shelter = SceneObject::create("shelter");
    SceneObject* dying = SceneObject::create("dying");
    SceneObject* child = SceneObject::create("rescued", dying);
    SceneObject* grandchild = SceneObject::create("rescued's child", child);
    auto& probe = child->add_component<Probe>();
    probe.label = "rescued";
    // Rescuer reflects no fields, so the reference is set in code and not through a scene file.
    dying->add_component<Rescuer>().shelter = shelter;
    h.frame();
    // The references are taken before the destruction, since the raw pointers may not be followed
    // afterwards.
    const engine::Ref<SceneObject> child_ref(child), grandchild_ref(grandchild);
    take();
    if (immediate) engine::destroy_immediate(dying);
    else engine::destroy(dying);
    h.frame();
    EXPECT_FALSE(child_ref) << "the re-parented child must not live on half destroyed";
    EXPECT_FALSE(grandchild_ref);
    EXPECT_TRUE(shelter->transform().children().empty());
    EXPECT_EQ(SceneObject::find("rescued"), nullptr);
    const auto calls = take();
    // Moving the child must neither skip its on_destroy nor run it twice, once for each parent.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rescued:on_destroy"), 1);
    h.frames(2);  // nothing left to update, draw or find
    // The shelter outlives the dying tree and would otherwise still be there in the next pass.
    engine::destroy_immediate(shelter);
  }
}

}  // namespace
