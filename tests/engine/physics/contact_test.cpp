// Contact events: their order, kinds, and what handlers may do inside them.

#include "PhysicsFixture.h"

using engine::BodyType2D;
using engine::BoxCollider2D;
using engine::Rigidbody2D;
using engine::SceneObject;

namespace {

using Contacts = PhysicsTest;

// Drops consecutive repeats: "a, stay, stay, b" -> "a, stay, b".
std::vector<std::string> squeeze(const std::vector<std::string>& list) {
  // Only neighbours are compared, so enter, stay, exit, enter keeps both enters, and a contact
  // that flickers still shows as extra entries when the squeezed list is compared.
  std::vector<std::string> out;
  for (const auto& s : list)
    if (out.empty() || out.back() != s) out.push_back(s);
  return out;
}

// Keeps, in order, the entries that begin with the prefix. Searching with rfind from position 0
// can match at the start alone, so "seat " selects what the seat heard and leaves out "item
// trigger_enter seat".
std::vector<std::string> of(const std::vector<std::string>& list, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& s : list)
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}

TEST_F(Contacts, CarriedTriggerItemPassingThroughASeat) {
  for (BodyType2D type : {BodyType2D::kinematic, BodyType2D::dynamic}) {
    SCOPED_TRACE(engine::body_type_name(type));
    // The fixture's constructor runs once for the whole test, so the second body type needs the
    // first pass's seat and item cleared away here.
    engine::World::get().clear();
    auto* seat = box("seat", {0, 0}, {1, 1});
    auto* item = box("item", {-4, 0}, {1, 1}, type, true);
    record(seat);
    record(item);
    // Carried as the drag controller does: position set every frame, gravity scale 1.
    int frames_inside = 0;
    for (float x = -4; x <= 4; x += 0.1f) {
      // Setting y back to 0 each frame also undoes any fall of the dynamic item, which keeps it
      // level with the seat for the whole pass.
      item->transform().set_position({x, 0, 0});
      h.frame();
      // Both boxes are 1 wide and overlap while |x| is below 1; stopping at 0.9 leaves the frames
      // at the very edge out of the count. With 17 frames inside, the check below computes 17 * 50
      // / 60 = 14, less 4, and so wants more than 10 stays.
      if (std::abs(x) < 0.9f) ++frames_inside;
    }
    h.frames(3);
    const auto ev = take_events();
    EXPECT_EQ(squeeze(of(ev, "seat ")),
              (std::vector<std::string>{"seat trigger_enter item", "seat trigger_stay item", "seat trigger_exit item"}));
    EXPECT_EQ(squeeze(of(ev, "item ")),
              (std::vector<std::string>{"item trigger_enter seat", "item trigger_stay seat", "item trigger_exit seat"}));
    // About one stay a physics step while inside (50 Hz against 60 frames a second).
    EXPECT_GT(count(ev, "seat trigger_stay item"), frames_inside * 50 / 60 - 4);
    // One trigger in the pair is enough: the seat's own collider is solid, yet it must hear
    // trigger events and no collision.
    EXPECT_EQ(count(ev, "seat collision_enter item"), 0);
  }
}

TEST_F(Contacts, TriggerFlagChangeEndsOneKindAndStartsTheOther) {
  struct Case {
    const char* name;
    bool start_trigger;
    std::vector<std::string> expected;
  };
  for (const Case& k : {Case{"trigger to solid", true, {"item trigger_exit seat", "item collision_enter seat"}},
                        Case{"solid to trigger", false, {"item collision_exit seat", "item trigger_enter seat"}}}) {
    SCOPED_TRACE(k.name);
    engine::World::get().clear();
    auto* seat = box("seat", {0, 0}, {4, 1});
    // At y 1.0 the solid item rests on the seat, 0.5 of half height from each box; at 0.5 the
    // trigger item sits half sunk into it. Both therefore touch before the flag changes.
    auto* item = box("item", {0, k.start_trigger ? 0.5f : 1.0f}, {1, 1}, BodyType2D::dynamic, k.start_trigger);
    record(seat);
    record(item);
    // A trigger is not held up by the seat and would fall out of it during the wait, so it gets no
    // gravity; the solid item needs gravity to stay pressed on.
    item->get<Rigidbody2D>().set_gravity_scale(k.start_trigger ? 0.f : 1.f);
    h.advance(0.5);
    EXPECT_TRUE(item->get<BoxCollider2D>().is_touching(seat->get<BoxCollider2D>()));
    // Throws away the first kind's enter and stays, so that the list read below starts with the
    // flag change.
    take_events();
    item->get<BoxCollider2D>().set_trigger(!k.start_trigger);
    // Two frames last about 0.033 s, longer than one 0.02 s physics step, so at least one step
    // runs; a single frame could pass without any.
    h.frames(2);
    auto ev = of(take_events(), "item ");
    // How many stays fall between the two events depends on step timing, so they are dropped
    // before the order is compared.
    std::erase_if(ev, [](const std::string& s) { return s.find("_stay") != std::string::npos; });
    ASSERT_GE(ev.size(), 2u);
    // The size check above keeps this range valid. Later entries are ignored, because a solid item
    // that starts sunk into the seat gets pushed out and may report more.
    EXPECT_EQ(std::vector<std::string>(ev.begin(), ev.begin() + 2), k.expected);
  }
}

// Enters and exits of one receiver and kind alternate, starting with an enter; stays only in between.
void expect_balanced(const std::vector<std::string>& ev, const std::string& prefix) {
  bool in = false;
  for (const auto& e : ev) {
    // The flag follows one receiver with one partner at a time. Two recorders on the same object
    // would each add an enter and look unbalanced.
    if (e.rfind(prefix, 0) != 0) continue;
    // Cuts out the word between the prefix and the next space: for "item trigger_enter seat" and
    // the prefix "item trigger_", 13 characters long, it takes the 5 characters "enter".
    const std::string what = e.substr(prefix.size(), e.find(' ', prefix.size()) - prefix.size());
    // An enter needs the contact to be closed, a stay or an exit needs it open. A contact still
    // open when the list ends is accepted.
    const bool ok = what == "enter" ? !in : in;
    EXPECT_TRUE(ok) << e;
    if (what == "enter") in = true;
    if (what == "exit") in = false;
  }
}

// What a handler does to the other object inside an enter event, and what must hold afterwards.
struct Mutation {
  const char* name;
  std::function<void(SceneObject& other, SceneObject& holder)> act;
  // Takes a pointer where act takes a reference, since the object may be gone by now and then
  // arrives as null.
  std::function<void(SceneObject* other, SceneObject& holder)> check;
};

// Each case drops an item into a trigger seat, applies its change from inside the seat's first
// enter event, lets the world run on, and then checks both the object and the event list.
TEST_F(Contacts, HandlersMayChangeOrDestroyTheOtherObjectSafely) {
  const std::vector<Mutation> cases = {
      {"re-parent", [](SceneObject& o, SceneObject& holder) { o.transform().set_parent(&holder); },
       [](SceneObject* o, SceneObject& holder) {
         ASSERT_TRUE(o);
         EXPECT_EQ(o->parent(), &holder);
         // The item carries its own body, which stays the nearest one after the move under the
         // holder.
         EXPECT_EQ(o->get<BoxCollider2D>().attached_rigidbody(), &o->get<Rigidbody2D>());
       }},
      {"rescale", [](SceneObject& o, SceneObject&) { o.transform().set_local_scale({0.5f, 0.5f, 1}); },
       [](SceneObject* o, SceneObject&) {
         ASSERT_TRUE(o);
         EXPECT_NEAR(o->get<BoxCollider2D>().bounds().size().x, 0.5f, 1e-4f);
         // The trigger seat cannot hold the item, which has fallen out of it by now, so the first
         // hit at its position must be its own rescaled collider.
         EXPECT_EQ(engine::Physics2D::overlap_point(glm::vec2(o->transform().position())).front(), &o->get<BoxCollider2D>());
       }},
      {"destroy", [](SceneObject& o, SceneObject&) { engine::destroy(&o); },
       [](SceneObject* o, SceneObject&) { EXPECT_FALSE(o); }},
      {"destroy at once", [](SceneObject& o, SceneObject&) { engine::destroy_immediate(&o); },
       [](SceneObject* o, SceneObject&) { EXPECT_FALSE(o); }},
      {"deactivate", [](SceneObject& o, SceneObject&) { o.set_active(false); },
       [](SceneObject* o, SceneObject&) {
         ASSERT_TRUE(o);
         // Asking for all layers rules out a layer filter as the reason the item is not found. An
         // empty result passes too.
         for (auto* c : engine::Physics2D::overlap_point(glm::vec2(o->transform().position()), engine::Physics2D::all_layers))
           EXPECT_NE(&c->object(), o);
       }},
      {"disable its collider", [](SceneObject& o, SceneObject&) { o.get<BoxCollider2D>().set_enabled(false); },
       [](SceneObject* o, SceneObject&) { ASSERT_TRUE(o); }},
      {"destroy its body", [](SceneObject& o, SceneObject&) { engine::destroy(&o.get<Rigidbody2D>()); },
       [](SceneObject* o, SceneObject&) {
         ASSERT_TRUE(o);
         // The collider outlives its body and must no longer point to it.
         EXPECT_EQ(o->get<BoxCollider2D>().attached_rigidbody(), nullptr);
       }},
      {"make it static", [](SceneObject& o, SceneObject&) { o.get<Rigidbody2D>().set_body_type(BodyType2D::static_); },
       [](SceneObject* o, SceneObject&) { ASSERT_TRUE(o); }},
  };
  for (const Mutation& m : cases) {
    SCOPED_TRACE(m.name);
    engine::World::get().clear();
    auto* holder = SceneObject::create("holder");
    holder->transform().set_position({2, 0, 0});
    // The seat's top is at 0.5 and the item's underside starts at 1.5, so the enter comes from a
    // fall during stepping and not from an overlap at the start.
    auto* seat = box("seat", {0, 0}, {2, 1}, std::nullopt, true);
    auto* item = box("item", {0, 2}, {1, 1}, BodyType2D::dynamic);
    auto& rec = record(seat);
    // It gets the same event after the first receiver has already changed or destroyed the item.
    record(seat);  // a second receiver on the same object
    record(item);
    // Limits the change to one run, even if the change itself makes the pair part and meet again.
    bool done = false;
    rec.react = [&](const std::string& what, SceneObject& other) {
      if (what == "trigger_enter" && !done) {
        done = true;
        m.act(other, *holder);
      }
    };
    // The raw pointer cannot tell whether the item still exists; the reference turns null once it
    // is destroyed.
    engine::Ref<SceneObject> item_ref(item);
    h.advance(1.5);
    // Without this, a case whose handler did not run could pass its check on an untouched item.
    ASSERT_TRUE(done);
    m.check(item_ref.get(), *holder);
    const auto ev = take_events();
    // Checked for the item alone, which has one recorder; the seat's two would double every entry.
    for (const char* p : {"item trigger_", "item collision_"}) expect_balanced(ev, p);
    const bool gone = !item_ref || !item_ref->active_in_hierarchy();
    if (gone) {
      // Nothing reaches a destroyed or inactive object, and the seat hears the exit once per receiver.
      for (std::size_t i = 0; i < ev.size(); ++i) {
        // Its own enter is allowed, because a deferred destroy can leave the item alive long
        // enough to hear it.
        if (ev[i].rfind("item ", 0) == 0 && ev[i] != "item trigger_enter seat")
          ADD_FAILURE() << ev[i];
      }
      EXPECT_EQ(count(ev, "seat trigger_exit item"), 2);
    }
    h.advance(0.5);  // the world goes on stepping with whatever is left
  }
}

TEST_F(Contacts, DeactivatingOrDisablingEndsContactsAtOnceAndLeavesQueries) {
  auto* seat = box("seat", {0, 0}, {2, 2}, std::nullopt, true);
  auto* item = box("item", {0, 0}, {1, 1}, BodyType2D::dynamic);
  item->get<Rigidbody2D>().set_gravity_scale(0);
  record(seat).set_enabled(false);  // a disabled behaviour still hears contacts
  record(item);
  h.advance(0.2);
  EXPECT_EQ(take_events().front(), "seat trigger_enter item");
  item->set_active(false);
  // No step runs between the two lines: the exit is delivered inside set_active itself. The item
  // is already inactive and hears nothing.
  EXPECT_EQ(take_events(), (std::vector<std::string>{"seat trigger_exit item"}));
  EXPECT_EQ(engine::Physics2D::overlap_point({0, 0}).size(), 1u);
  // The ray at y 0.2 would cross both boxes, so a single hit means that the item has left ray
  // queries as well.
  EXPECT_TRUE(engine::Physics2D::raycast_all({-5, 0.2f}, {1, 0}, 10).size() == 1u);
  h.advance(0.2);
  // The exit already delivered must not be repeated by the steps that follow.
  EXPECT_TRUE(take_events().empty());
  item->set_active(true);
  h.advance(0.1);
  EXPECT_EQ(take_events().front(), "seat trigger_enter item");
  // A disabled collider: both objects still live, so both hear the exit.
  seat->get<BoxCollider2D>().set_enabled(false);
  auto ev = take_events();
  // Which side hears first is not under test here, so the two entries are sorted.
  std::sort(ev.begin(), ev.end());
  EXPECT_EQ(ev, (std::vector<std::string>{"item trigger_exit seat", "seat trigger_exit item"}));
  EXPECT_EQ(engine::Physics2D::overlap_point({0, 0}).size(), 1u);
  // A destroyed partner: the survivor hears the exit, the destroyed one nothing more.
  seat->get<BoxCollider2D>().set_enabled(true);
  h.advance(0.1);
  take_events();
  engine::destroy(seat);
  // The destroy is deferred, so a frame has to pass before the exit can be expected.
  h.frame();
  EXPECT_EQ(of(take_events(), "item trigger_exit"), (std::vector<std::string>{"item trigger_exit seat"}));
}

TEST_F(Contacts, LayerMatrixDecidesWhoTouches) {
  engine::Physics2D::set_layer_collision(8, 9, false);
  // Set as (8, 9) and read as (9, 8): the rule holds for the pair in either order.
  EXPECT_FALSE(engine::Physics2D::layers_collide(9, 8));
  auto* floor = box("floor", {0, 0}, {10, 1});
  floor->set_layer(9);
  auto* ghost = box("ghost", {0, 2}, {1, 1}, BodyType2D::dynamic);
  ghost->set_layer(8);
  auto* crate = box("crate", {3, 2}, {1, 1}, BodyType2D::dynamic);
  record(ghost);
  h.advance(1.5);
  EXPECT_LT(pos(ghost).y, -1.f);            // fell through
  EXPECT_NEAR(pos(crate).y, 1.f, 0.03f);    // layer 0 still lands
  // The ghost has the one recorder in this world, so an empty list means that it met nothing on
  // its way down.
  EXPECT_TRUE(take_events().empty());
  // Switching the pair back on mid-contact makes them meet again.
  ghost->transform().set_position({0, 0.9f, 0});
  // Clears the speed gained in the fall. The ghost now overlaps the floor by 0.1, and the solver
  // should lift it to rest at 1.
  ghost->get<Rigidbody2D>().set_velocity({0, 0});
  engine::Physics2D::set_layer_collision(8, 9, true);
  h.advance(1.0);
  EXPECT_NEAR(pos(ghost).y, 1.f, 0.05f);
  EXPECT_EQ(count(take_events(), "ghost collision_enter floor"), 1);
}

TEST_F(Contacts, StaysRepeatEveryStepWhileABodyIsAwakeAndPauseWhileBothSleep) {
  auto* floor = box("floor", {0, 0}, {10, 1});
  auto* crate = box("crate", {0, 1}, {1, 1}, BodyType2D::dynamic);
  record(floor);
  h.advance(0.2);
  take_events();
  h.advance(0.2);  // 10 steps, crate settling: one stay each
  // 0.2 s at 50 steps a second makes 10 stays; one more or less is allowed for how frames and
  // steps line up.
  EXPECT_NEAR(count(take_events(), "floor collision_stay crate"), 10, 1);
  h.advance(2);  // at rest long enough to sleep
  ASSERT_FALSE(crate->get<Rigidbody2D>().is_awake());
  take_events();
  h.advance(0.5);
  EXPECT_TRUE(take_events().empty());  // still touching, nothing to report
  EXPECT_TRUE(floor->get<BoxCollider2D>().is_touching(crate->get<BoxCollider2D>()));
  crate->transform().set_position({0.5f, 1, 0});  // moving it wakes it
  h.advance(0.2);
  const auto ev = take_events();
  EXPECT_NEAR(count(ev, "floor collision_stay crate"), 10, 1);
  // The floor reaches from -5 to 5, so moving the crate by 0.5 keeps the contact and must not end
  // it.
  EXPECT_EQ(count(ev, "floor collision_exit crate"), 0);
  // Asleep again under a second crate; a third one landing on top wakes the whole stack through
  // Box2D, and the pairs nobody touched report their stays again.
  auto* middle = box("middle", {0.5f, 2}, {1, 1}, BodyType2D::dynamic);
  h.advance(3);
  ASSERT_FALSE(crate->get<Rigidbody2D>().is_awake());
  ASSERT_FALSE(middle->get<Rigidbody2D>().is_awake());
  take_events();
  h.advance(0.3);
  EXPECT_TRUE(take_events().empty());
  // Falls 3 units onto the middle box and does not touch the crate, so new floor and crate stays
  // can come only from waking the stack.
  box("top", {0.5f, 6}, {1, 1}, BodyType2D::dynamic);
  h.advance(2);
  EXPECT_GT(count(take_events(), "floor collision_stay crate"), 0);
}

struct Thrower : engine::Behaviour {
  void on_collision_enter_2d(const engine::Collision2D&) override { throw std::runtime_error("broken prop"); }
};

TEST_F(Contacts, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  box("floor", {0, 0}, {10, 1});
  auto* crate = box("crate", {0, 2}, {1, 1}, BodyType2D::dynamic);
  // Added before the recorder, so the exception comes from an earlier receiver and the recorder
  // shows that delivery goes on after it.
  crate->add_component<Thrower>();
  // Asks for another step from inside the running one; it must be refused with a logged error,
  // without adding a second enter.
  record(crate).react = [](const std::string&, SceneObject&) { engine::Physics2D::simulate(0.02f); };
  h.advance(1.5);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "broken prop"));
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "during a physics step"));
  EXPECT_EQ(count(take_events(), "crate collision_enter floor"), 1);
}

TEST_F(Contacts, EventsComeInColliderCreationOrder) {
  auto* item = box("item", {0, 0}, {3, 1}, BodyType2D::kinematic, true);
  auto* right = box("right", {1, 0});
  auto* left = box("left", {-1, 0});
  // Recorders are added in a different order from the colliders, so the expected order cannot come
  // from the order of the receivers.
  for (auto* o : {left, right, item}) record(o);
  h.frames(2);
  auto ev = take_events();
  // Keeps the four enters and drops any stays behind them. A shorter list would be padded with
  // empty strings and fail the comparison.
  ev.resize(4);
  // Pair (item, right) was made before (item, left); the first-made collider's object hears first.
  EXPECT_EQ(ev, (std::vector<std::string>{"item trigger_enter right", "right trigger_enter item",
                                          "item trigger_enter left", "left trigger_enter item"}));
}

}  // namespace

namespace {

TEST_F(Contacts, ALaterReceiverNeverSeesABodyAnEarlierOneDestroyed) {
  box("floor", {0, 0}, {10, 1}, BodyType2D::static_);
  auto* cart = SceneObject::create("cart");  // the body sits on the parent of the colliding crate
  cart->transform().set_position({0, 2, 0});
  cart->add_component<Rigidbody2D>();
  box("crate", {0, 2}, {1, 1}, std::nullopt, false, cart);
  auto* floor = SceneObject::find("floor");
  auto& first = record(floor);
  auto& second = record(floor);
  bool acted = false;
  // Empty means that the second receiver has not heard the enter yet, which keeps that apart from
  // hearing it without a body.
  std::optional<bool> second_saw_body;
  first.react = [&](const std::string& what, SceneObject& other) {
    if (what != "collision_enter" || acted) return;
    acted = true;
    other.transform().set_parent(nullptr);  // the crate stays, its body goes at once
    // The crate was detached first so that it outlives its former parent; the contact being
    // reported then refers to a body that no longer exists.
    engine::destroy_immediate(cart);
  };
  second.react = [&](const std::string& what, SceneObject&) {
    // The recorder stores the contact in last before it calls react, so this reads the body as
    // handed to the second receiver for this very event. The first answer is kept.
    if (what == "collision_enter" && acted && !second_saw_body) second_saw_body = static_cast<bool>(second.last.rigidbody);
  };
  h.advance(1.0);
  ASSERT_TRUE(acted);
  ASSERT_TRUE(second_saw_body.has_value());
  EXPECT_FALSE(*second_saw_body) << "the destroyed body must not reach the later receiver";
}

}  // namespace

namespace {

// Hears the enter and the exit only, as most game classes do.
struct EdgeListener : engine::Behaviour {
  void on_collision_enter_2d(const engine::Collision2D& c) override {
    events().push_back(object().name() + " edge_enter " + c.object->name());
  }
  void on_collision_exit_2d(const engine::Collision2D& c) override {
    events().push_back(object().name() + " edge_exit " + c.object->name());
  }
};

TEST_F(Contacts, PhasesNobodyHearsCostNothingYetALaterListenerGetsTheStaysAndTheExit) {
  auto* floor = box("floor", {0, 0}, {10, 1});
  auto* crate = box("crate", {0, 1}, {1, 1}, BodyType2D::dynamic);
  crate->add_component<EdgeListener>();
  h.advance(0.1);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"crate edge_enter floor"}));

  // A stay listener added on either side mid-contact hears the stays from the next step (the
  // crate is still awake), and the exit, as if it had always been there.
  ASSERT_TRUE(crate->get<Rigidbody2D>().is_awake());
  auto& late = record(floor);
  h.advance(0.1);
  EXPECT_NEAR(count(take_events(), "floor collision_stay crate"), 5, 1);
  // Once it goes, nobody asks for stays any more.
  engine::destroy(&late);
  h.advance(0.1);
  EXPECT_TRUE(take_events().empty());
  record(floor);
  crate->transform().set_position({0, 5, 0});
  h.advance(0.1);
  const auto ev = take_events();
  EXPECT_EQ(count(ev, "floor collision_exit crate"), 1);
  EXPECT_EQ(count(ev, "crate edge_exit floor"), 1);
  EXPECT_EQ(count(ev, "floor collision_enter crate"), 0);

  // Nobody heard this pair's enter; a listener added since still hears the exit when the
  // collider goes at once (disabled), between steps.
  auto* box2 = box("box2", {3, 1}, {1, 1}, BodyType2D::dynamic);
  h.advance(0.1);
  auto* seat = box("seat", {3, 2}, {1, 1});
  h.advance(0.1);
  take_events();
  record(seat);
  box2->get<BoxCollider2D>().set_enabled(false);
  EXPECT_EQ(count(take_events(), "seat collision_exit box2"), 1);
}

TEST_F(Contacts, ATriggerListenerHearsNoCollisionsAndAnUnheardPairStillTouches) {
  auto* seat = box("seat", {0, 0}, {1, 1});
  auto* item = box("item", {0, 0.5f}, {1, 1}, BodyType2D::kinematic, true);
  struct TriggerEnter : engine::Behaviour {
    void on_trigger_enter_2d(engine::Collider2D& o) override { events().push_back("enter " + o.object().name()); }
  };
  item->add_component<TriggerEnter>();
  auto* lone = box("lone", {5, 0}, {1, 1});
  auto* ghost = box("ghost", {5, 0.5f}, {1, 1}, BodyType2D::kinematic, true);
  h.frames(10);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"enter seat"}));
  EXPECT_TRUE(seat->get<BoxCollider2D>().is_touching(item->get<BoxCollider2D>()));
  // Nobody listens to this pair at all: queries still see it.
  EXPECT_TRUE(lone->get<BoxCollider2D>().is_touching(ghost->get<BoxCollider2D>()));
}

// A kinematic trigger's overlaps with static and kinematic colliders (which Box2D never pairs) stay
// right through every way such a collider comes, goes or moves.
TEST_F(Contacts, AKinematicTriggerMeetsStaticAndKinematicCollidersHoweverTheyChange) {
  using engine::SceneObject;
  struct Case {
    const char* name;
    // Builds the scene around the item (at the origin), then changes it once the first frames ran.
    std::function<SceneObject*()> build;
    std::function<void(SceneObject* seat)> change;
  };
  const std::vector<Case> cases = {
      {"a seat made after the item", [] { return nullptr; }, [](SceneObject*) { box("seat", {0, 0}); }},
      {"the item carried onto a seat", [] { return box("seat", {5, 0}); },
       [](SceneObject*) { SceneObject::find("item")->transform().set_position({4.5f, 0, 0}); }},
      {"a seat moved onto the item", [] { return box("seat", {5, 0}); },
       [](SceneObject* seat) { seat->transform().set_position({0.5f, 0, 0}); }},
      {"a static body moved onto the item", [] { return box("seat", {5, 0}, {1, 1}, BodyType2D::static_); },
       [](SceneObject* seat) { seat->transform().set_position({0.5f, 0, 0}); }},
      {"a seat switched back on", [] {
         auto* seat = box("seat", {0, 0});
         seat->get<BoxCollider2D>().set_enabled(false);
         return seat;
       },
       [](SceneObject* seat) { seat->get<BoxCollider2D>().set_enabled(true); }},
      {"a static body made kinematic and sent in", [] { return box("seat", {6, 0}, {1, 1}, BodyType2D::static_); },
       [](SceneObject* seat) {
         auto& rb = seat->get<Rigidbody2D>();
         rb.set_body_type(BodyType2D::kinematic);
         rb.set_velocity({-10, 0});
       }},
      {"a kinematic body gliding in", [] {
         auto* seat = box("seat", {6, 0}, {1, 1}, BodyType2D::kinematic);
         seat->get<Rigidbody2D>().set_simulated(false);
         return seat;
       },
       [](SceneObject* seat) {
         auto& rb = seat->get<Rigidbody2D>();
         rb.set_simulated(true);
         rb.set_velocity({-10, 0});
       }},
      {"one of many seats (more than a step tests one by one)", [] {
         for (int i = 1; i <= 600; ++i) box("far", {3.f * static_cast<float>(i), 0});
         return box("seat", {0, 5});
       },
       [](SceneObject* seat) { seat->transform().set_position({0, 0.5f, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::get().clear();
    h.log().clear();
    auto* item = box("item", {0, 0}, {1, 1}, BodyType2D::kinematic, true);
    record(item);
    SceneObject* seat = c.build();
    h.frames(5);
    EXPECT_EQ(take_events(), std::vector<std::string>{});
    c.change(seat);
    h.frames(40);
    auto ev = take_events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.front(), "item trigger_enter seat");
    // Out of reach again: the exit follows, whichever way it came.
    SceneObject* placed = SceneObject::find("seat");
    ASSERT_NE(placed, nullptr);
    placed->transform().set_position({0, 30, 0});
    if (auto* rb = placed->get_component<Rigidbody2D>()) rb->set_velocity({0, 0});
    h.frames(3);
    ev = take_events();
    EXPECT_EQ(count(ev, "item trigger_exit seat"), 1);
    EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
  }
}

}  // namespace
