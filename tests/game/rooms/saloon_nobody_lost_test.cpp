// Nobody is lost in the saloon, played through the real input queue: the bin sends a character
// back to its list, a character let go anywhere lands and stands (or sits), and whatever is
// carried stays inside the frame at both scroll ends.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "SaloonFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"
#include "game/panel/characterbg_script.h"

namespace {

using engine::SceneObject;
using engine::ScriptTarget;

glm::vec2 screen_of(const SceneObject& o) { return engine::ui::screen_point_of(o).value_or(glm::vec2(-1)); }

// Which of a character's three poses are shown, as "carried", "seated" or "standing".
std::string pose(const SceneObject& c) {
  std::string out;
  const char* names[] = {"carried", "seated", "standing"};
  for (int i = 0; i < 3; ++i)
    if (c.transform().child(i)->active_self()) out += (out.empty() ? "" : "+") + std::string(names[i]);
  return out;
}

class SaloonNobodyLost : public SaloonScene {
 protected:
  const game::DragAndDrop& controller() { return *game::DragAndDrop::Instance(); }
  void close_list() {
    h.tap("CharacterToggle");
    h.advance(2.0);
  }
  // Presses at `from`, slides to `to` over `seconds` and lets go there.
  void drag(glm::vec2 from, glm::vec2 to, double seconds = 0.5) { h.drag(ScriptTarget(from), ScriptTarget(to), seconds); }
  static bool in_list(const SceneObject& c) {
    for (const SceneObject* p = c.parent(); p; p = p->parent())
      if (p->name() == "CharacterList") return true;
    return false;
  }
  // Takes a character out of the open list onto the middle of the floor and closes the list.
  void take_out(SceneObject& kid) {
    open_list();
    drag(screen_of(kid), glm::vec2(1520.f, 700.f));
    close_list();
  }
  int errors() const { return h.log().count(engine::log::Level::error); }
  engine::Bounds2D frame() {
    engine::ui::Camera* cam = engine::ui::Camera::main();
    const glm::vec2 a(cam->screen_to_world({0.f, 0.f, 0.f})), b(cam->screen_to_world({1920.f, 1080.f, 0.f}));
    return {glm::min(a, b), glm::max(a, b)};
  }
  void expect_in_frame(const SceneObject& o, const std::string& when) {
    const engine::Bounds2D b = o.get<engine::BoxCollider2D>().bounds(), f = frame();
    EXPECT_TRUE(b.min.x >= f.min.x - 0.01f && b.max.x <= f.max.x + 0.01f && b.min.y >= f.min.y - 0.01f &&
                b.max.y <= f.max.y + 0.01f)
        << o.name() << " " << when << ": press area x " << b.min.x << ".." << b.max.x << ", y " << b.min.y << ".."
        << b.max.y << " outside the frame x " << f.min.x << ".." << f.max.x << ", y " << f.min.y << ".." << f.max.y;
  }
  // At rest on the floor or a seat: not falling, gravity on, solid.
  void expect_landed(const SceneObject& c) {
    const auto& body = c.get<engine::Rigidbody2D>();
    EXPECT_LT(glm::length(body.velocity()), 0.05f) << c.name();
    EXPECT_FLOAT_EQ(body.gravity_scale(), 1.f) << c.name() << " hangs where it was let go";
    EXPECT_FALSE(c.get<engine::BoxCollider2D>().is_trigger()) << c.name();
    const float floor_top = get("Floor").get<engine::BoxCollider2D>().bounds().max.y;
    EXPECT_LT(c.get<engine::BoxCollider2D>().bounds().min.y, floor_top + 1.5f) << c.name() << " rests high in the air";
  }
};

TEST_F(SaloonNobodyLost, TheBinSendsACharacterBackToItsListWithACueAndStillSwallowsProps) {
  open_list();
  engine::Ref<SceneObject> kid = &get("char1");
  const glm::vec3 spot = kid->transform().local_position();
  SceneObject* list_content = kid->parent();
  drag(screen_of(*kid), glm::vec2(1520.f, 700.f));
  close_list();
  scroll(true);
  ASSERT_FALSE(in_list(*kid));
  ASSERT_EQ(kid->get_component<game::characterbg_script>(), nullptr);
  const glm::vec2 bin = screen_of(get("Bin"));

  // Carried over the bin and on past it: still in the child's hand.
  const glm::vec2 from = screen_of(*kid);
  h.press(ScriptTarget(from));
  for (int i = 1; i <= 20; ++i) h.move(ScriptTarget(from + (bin - from) * (i / 20.f)));
  h.frames(5);
  EXPECT_EQ(controller().draggedObject.get(), kid.get());
  EXPECT_FALSE(in_list(*kid));
  // Let go inside the bin: back on its own spot in the list, standing, held still, marked as in the panel.
  h.release(ScriptTarget(bin));
  h.frames(5);
  ASSERT_TRUE(kid) << "the bin destroyed a character";
  EXPECT_TRUE(in_list(*kid));
  EXPECT_EQ(kid->parent(), list_content);
  EXPECT_LT(glm::distance(kid->transform().local_position(), spot), 0.01f);
  EXPECT_EQ(pose(*kid), "standing");
  EXPECT_FLOAT_EQ(kid->get<engine::Rigidbody2D>().gravity_scale(), 0.f);
  EXPECT_NE(kid->get_component<game::characterbg_script>(), nullptr);
  EXPECT_EQ(h.log().count(engine::log::Level::info, "'char1' is back in its list"), 1);
  // The cue: the panel's whoosh, and its toggle bounces where the child can see it.
  EXPECT_TRUE(get("CharacterPanel").get<engine::AudioSource>().is_playing());
  EXPECT_TRUE(engine::tween::is_tweening(get("CharacterToggle")));
  EXPECT_FALSE(get("Bin").get<engine::AudioSource>().is_playing()) << "the swallowing sound is for props";
  h.advance(1.0);
  EXPECT_EQ(get("CharacterToggle").transform().local_scale(), glm::vec3(1.f, 1.f, 1.f));

  // From the list it can be taken out again, and it lands and stands.
  scroll(false);
  open_list();
  drag(screen_of(*kid), glm::vec2(1520.f, 700.f));
  h.advance(2.0);
  EXPECT_FALSE(in_list(*kid));
  EXPECT_EQ(kid->get_component<game::characterbg_script>(), nullptr);
  expect_landed(*kid);
  EXPECT_EQ(pose(*kid), "standing");

  // A prop is still swallowed, with the bin's own sound.
  close_list();
  scroll(true);
  engine::Ref<SceneObject> comb = &get("Comb");
  drag(screen_of(*comb), screen_of(get("Bin")));
  h.frames(5);
  EXPECT_FALSE(comb);
  EXPECT_TRUE(get("Bin").get<engine::AudioSource>().is_playing());
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonNobodyLost, ACharacterLetGoOverTheOpenListGoesBackToItsSpotAndOneLetGoInTheRoomLandsStanding) {
  open_list();
  struct Case {
    const char* name;
    glm::vec2 shift;  // from the character's spot in the list, screen pixels
    bool tap;         // let go in the frame after the press, before any carry step
  };
  for (const Case c : {Case{"char1", {0, 0}, true}, Case{"char2", {40, 60}, false}, Case{"char3", {-60, -20}, false}}) {
    SCOPED_TRACE(c.name);
    SceneObject& kid = get(c.name);
    const glm::vec3 spot = kid.transform().local_position();
    const glm::vec2 at = screen_of(kid);
    if (c.tap) h.tap(ScriptTarget(at));
    else drag(at, at + c.shift, 0.4);
    h.frames(3);
    EXPECT_TRUE(in_list(kid));
    EXPECT_LT(glm::distance(kid.transform().local_position(), spot), 0.01f);
    EXPECT_EQ(pose(kid), "standing");
  }
  // Closing the list takes them with it: nothing is left hanging where the list was.
  std::vector<SceneObject*> listed;
  for (const char* name : {"char1", "char2", "char3"}) listed.push_back(&get(name));
  close_list();
  for (const SceneObject* kid : listed) EXPECT_FALSE(kid->active_in_hierarchy()) << kid->name();
  EXPECT_TRUE(get("ItemParent").transform().children().empty() ||
              std::none_of(get("ItemParent").transform().children().begin(), get("ItemParent").transform().children().end(),
                           [](const SceneObject* o) { return o->compare_tag("character"); }));

  // Taken out and let go over the open floor, over a chair, and high over the standing spot.
  open_list();
  std::vector<SceneObject*> kids;
  for (const char* name : {"char1", "char2", "char3"}) kids.push_back(&get(name));
  struct Drop {
    const char* name;
    const char* over;  // nullptr: open floor at the screen point below
    glm::vec2 at;
    const char* ends;
  };
  int k = 0;
  for (const Drop d : {Drop{"char1", nullptr, {1520.f, 600.f}, "standing"}, Drop{"char2", "SalonChair1", {0, 450.f}, "seated"},
                       Drop{"char3", "SalonChair2", {0, 500.f}, "seated"}}) {
    SCOPED_TRACE(d.name);
    SceneObject& kid = *kids[k++];
    const glm::vec2 to = d.over ? screen_of(get(d.over)) + d.at : d.at;
    drag(screen_of(kid), to, 0.6);
    h.advance(2.5);
    EXPECT_FALSE(in_list(kid));
    expect_landed(kid);
    EXPECT_EQ(pose(kid), d.ends);
  }
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonNobodyLost, WhatIsCarriedKeepsItsWholePressAreaInsideTheFrameAtBothScrollEnds) {
  open_list();
  engine::Ref<SceneObject> kid = &get("char1");
  close_list();
  take_out(*kid);
  struct Edge {
    const char* name;
    glm::vec2 to;  // screen pixels (y up), at or past the frame's edge
  };
  const Edge edges[] = {{"left", {1.f, 500.f}}, {"right", {1919.f, 500.f}}, {"top", {900.f, 1079.f}},
                        {"bottom-left", {1.f, 1.f}}, {"bottom-right", {1919.f, 1.f}}};
  for (bool right_end : {false, true}) {
    scroll(right_end);
    for (SceneObject* thing_of : {kid.get(), &get("HairBrush")}) {
      SceneObject& thing = *thing_of;
      const std::string name = thing.name();
      for (const Edge& e : edges) {
        // The right end's corner is the bin's: a prop carried there is swallowed, as it should be.
        if (right_end && &thing != kid.get() && e.to.x > 960.f) continue;
        SCOPED_TRACE(std::string(right_end ? "right end, " : "left end, ") + name + " to the " + e.name);
        // Grabbed off its centre, so the offset alone would carry it past the edge.
        const glm::vec2 from = screen_of(thing) + glm::vec2(e.to.x < 960.f ? 30.f : -30.f, -30.f);
        h.press(ScriptTarget(from));
        for (int i = 1; i <= 30; ++i) h.move(ScriptTarget(from + (e.to - from) * (i / 30.f)));
        ASSERT_EQ(controller().draggedObject.get(), &thing);
        h.frames(2);
        expect_in_frame(thing, "while carried");
        h.release(ScriptTarget(e.to));
        h.advance(2.0);
        if (in_list(thing)) {
          // Let go over the bin in the right-hand corner: it went home, and comes out again.
          EXPECT_TRUE(right_end && &thing == kid.get());
          take_out(thing);
          continue;
        }
        expect_in_frame(thing, "once let go");
        // Still there to be taken again where it was left.
        h.press(ScriptTarget(screen_of(thing)));
        h.frames(2);
        EXPECT_EQ(controller().draggedObject.get(), &thing);
        h.release(ScriptTarget(screen_of(thing)));
        h.advance(1.0);
        // Back to a spot in view at either scroll end, for the next edge.
        drag(screen_of(thing), glm::vec2(1500.f, 600.f));
        h.advance(1.5);
      }
    }
  }
  EXPECT_EQ(errors(), 0);
}

}  // namespace
