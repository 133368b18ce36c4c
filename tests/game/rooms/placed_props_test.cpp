// The props the rooms hold for their own drag behaviours and contact reactions, played in the real
// scenes through the input queue; and every achievement played to its target in the rooms that
// report it, then claimed on the panel.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameHarness.h"
#include "RandomChild.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/Coffee.h"
#include "game/interaction/LiftWhileHeld.h"
#include "game/rewards/AchievementItem.h"
#include "game/rewards/AchievementManager.h"

namespace {

using engine::SceneObject;

class PlacedProps : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  void enter(const char* scene) {
    if (engine::SceneManager::active_scene_name().empty()) {
      ASSERT_TRUE(h.load_scene("splash"));
    }
    engine::SceneManager::load_scene(scene);
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), scene);
    h.advance(3.0);  // dropped props have landed
    if (SceneObject* star = h.find("flying_star")) star->set_active(false);  // it crosses the room now and then
  }
  SceneObject& get(const char* name) {
    SceneObject* o = h.find(name);
    if (!o) throw std::runtime_error(std::string("no active ") + name);
    return *o;
  }
  glm::vec2 screen_of(const SceneObject& o) {
    auto p = engine::ui::screen_point_of(o);
    if (!p) throw std::runtime_error("no screen point for " + o.name());
    return *p;
  }
  glm::vec2 screen_of(const char* name) { return screen_of(get(name)); }
  // Brings `name` well inside the frame.
  void reveal(const char* name) {
    if (!h.swipe_into_view(name, 100.f)) FAIL() << name << " stays off the frame";
  }
  std::string sprite_of(const SceneObject& o) { return o.get<engine::ui::Image>().sprite.path(); }
  int active_children_named(const SceneObject& parent, const std::string& name) {
    int n = 0;
    for (SceneObject* c : parent.transform().children()) n += c->name() == name && c->active_self() && !c->is_destroying();
    return n;
  }
  void expect_no_errors() {
    for (const auto& line : h.log().lines())
      if (line.level == engine::log::Level::error) ADD_FAILURE() << line.message;
  }
};

// Every achievement the game reports, the room that reports it and the prop a child presses.
struct Earned {
  const char* key;
  const char* name;  // the title, part of the claimed key
  float target;
  const char* scene;
  const char* press;
};
const Earned earned[] = {
    {"clean", "Little Helper", 500, "Saloon", "VacumeCleaner"},
    {"tea", "Tea Party", 250, "Saloon", "Coffee"},
    {"clock", "Tick Tock", 150, "Kitchen", "Clock"},
    {"tea", "Tea Party", 250, "Kitchen", "Coffee"},
    {"AC_task", "Cool Breeze", 200, "Dentist", "AC"},
    {"phone", "Ring Ring", 150, "Dentist", "Phone"},
    {"tea", "Tea Party", 250, "Dentist", "Coffee"},
    {"panda_frame", "Panda Painter", 200, "MailOffice", "ChangeFrame1"},
    {"tea", "Tea Party", 250, "MailOffice", "Coffee"},
    {"music_title", "Music Poster", 200, "Library", "ChangeFrame2"},
    {"Play_Music", "Disco Time", 200, "Library", "ChangeFrame3"},
};

TEST_F(PlacedProps, EveryAchievementIsEarnedByPlayInTheRoomsThatReportItAndClaimed) {
  std::map<std::string, std::string> titles;
  std::string scene;
  // Opens the panel with the achievements button (each opening is one "BronzeFree" step), claims
  // every completed row that waits, and closes it again.
  const auto claim_waiting = [&] {
    h.tap("AB");
    h.advance(3.5);
    for (const auto& row : get("AchievementsContent").get<game::AchievementManager>().achievementsRows) {
      auto& item = row->get<game::AchievementItem>();
      if (!item.claimBtn->active_in_hierarchy()) continue;
      h.tap(screen_of(*item.claimBtn));
      h.advance(0.5);
      EXPECT_TRUE(item.claimedImage->active_self()) << item.key;
    }
    h.key("escape");
    h.advance(1.0);
  };
  for (const Earned& e : earned) {
    SCOPED_TRACE(std::string(e.scene) + " " + e.key);
    titles[e.key] = e.name;
    if (scene != e.scene) {
      if (!scene.empty()) claim_waiting();
      enter(e.scene);
      scene = e.scene;
    }
    // Each room that reports a key earns its whole target on its own.
    const float start = engine::Settings::get_float(e.key, 0);
    int presses = 0;
    while (engine::Settings::get_float(e.key, 0) < start + e.target && presses < 40) {
      reveal(e.press);
      h.tap(e.press);
      h.advance(0.6);
      ++presses;
    }
    EXPECT_GE(engine::Settings::get_float(e.key, 0), start + e.target) << "out of reach after " << presses << " presses";
    EXPECT_EQ(engine::Settings::get_int(std::string(e.key) + "unlock", 0), 1);
  }
  claim_waiting();
  // Five openings of the panel, seven each: "BronzeFree" (21) is earned on the way; one more claims it.
  titles["BronzeFree"] = "Bronze Explorer";
  EXPECT_GE(engine::Settings::get_float("BronzeFree", 0), 21.f);
  claim_waiting();
  for (const auto& [key, title] : titles) {
    SCOPED_TRACE(key);
    EXPECT_EQ(engine::Settings::get_int(key + "unlock", 0), 1);
    EXPECT_EQ(engine::Settings::get_int("is" + title, 0), 1);
  }
  expect_no_errors();
}

TEST_F(PlacedProps, TheSaloonMugSlidesUnderTheTeaMachineAndIsFilledByThePour) {
  enter("Saloon");
  SceneObject& machine = get("Coffee");
  SceneObject& mug = get("cup");
  const float tea_before = engine::Settings::get_float("tea", 0);
  // Carried over the drip tray it is not taken from the finger; let go there, it is.
  const glm::vec2 tray = screen_of(machine) + glm::vec2(50.f, -60.f);
  h.press(screen_of(mug));
  for (int i = 1; i <= 10; ++i) h.move(glm::mix(screen_of(mug), tray, 0.1f * static_cast<float>(i)));
  h.frames(5);
  EXPECT_NE(mug.transform().parent(), &machine);
  h.release(tray);
  h.advance(2.0);
  ASSERT_EQ(mug.transform().parent(), &machine);
  EXPECT_EQ(machine.transform().child(0), &mug);  // behind the steam
  EXPECT_LT(glm::distance(glm::vec2(mug.transform().position()), glm::vec2(get("CupSpot").transform().position())), 1e-3f);
  EXPECT_NEAR(mug.transform().local_scale().x, 0.7f, 1e-4f);
  EXPECT_EQ(machine.get<game::Coffee>().Cup.get(), &mug.get<engine::ui::Image>());

  h.tap("Coffee");
  h.frame();
  EXPECT_EQ(engine::Settings::get_float("tea", 0), tea_before + 50);
  EXPECT_EQ(sprite_of(mug), "art/props/cup_empty.svg");
  EXPECT_TRUE(get("TeaSteam").active_self());
  h.advance(3.1);
  EXPECT_EQ(sprite_of(mug), "art/props/cup_full.svg");
  EXPECT_EQ(sprite_of(get("Cup")), "art/props/cup_full.svg");  // the machine's own cup was poured as before
  EXPECT_EQ(h.find("TeaSteam"), nullptr);
  expect_no_errors();
}

TEST_F(PlacedProps, TheSaloonStylingHeadTheDustBrushAndTheWallShelf) {
  enter("Saloon");
  // Each tap gives the styling head a hairstyle from its list, with a snip; taps until it changes.
  SceneObject& hair = get("Hair");
  const std::string first = sprite_of(hair);
  bool changed = false;
  for (int i = 0; i < 20 && !changed; ++i) {
    h.tap("Hair");
    h.advance(0.3);
    changed = sprite_of(hair) != first;
  }
  EXPECT_TRUE(changed);
  EXPECT_NE(sprite_of(hair).find("art/props/hair_style"), std::string::npos);
  h.tap("Hair");
  h.frame();
  EXPECT_TRUE(hair.get<engine::AudioSource>().is_playing());

  // The dust brush carried over dust sweeps it away.
  reveal("Dust3");
  SceneObject& dust = get("Dust3");
  ASSERT_TRUE(dust.get<engine::ui::Image>().enabled());
  h.drag(screen_of("DustBrush"), screen_of(dust) + glm::vec2(0.f, 40.f), 0.6);
  h.advance(0.2);
  EXPECT_FALSE(dust.get<engine::ui::Image>().enabled());

  // The comb taken from its holder and let go above the wall shelf lands on it and stays there.
  reveal("WallShelf");
  SceneObject& comb = get("Comb");
  h.drag(screen_of(comb), screen_of("WallShelf") + glm::vec2(0.f, 90.f), 0.6);
  h.advance(3.0);
  const float shelf_top = get("WallShelf").get<engine::BoxCollider2D>().bounds().max.y;
  const float foot = comb.get<engine::BoxCollider2D>().bounds().min.y;
  EXPECT_NEAR(foot, shelf_top, 0.1f);
  EXPECT_EQ(comb.get<engine::Rigidbody2D>().gravity_scale(), 0.f);
  h.advance(2.0);
  EXPECT_NEAR(comb.get<engine::BoxCollider2D>().bounds().min.y, foot, 1e-3f);
  // Let go against the shelf's end, lower than its top, it is not caught there in the air: it keeps its
  // weight and comes to rest on whatever it falls onto.
  const engine::Bounds2D shelf = get("WallShelf").get<engine::BoxCollider2D>().bounds();
  const glm::vec2 beside(engine::ui::Camera::main()->world_to_screen({shelf.max.x + 0.7f, shelf.min.y, 0.f}));
  h.drag(screen_of(comb), beside, 0.6);
  h.advance(3.0);
  EXPECT_EQ(comb.get<engine::Rigidbody2D>().gravity_scale(), 1.f);
  EXPECT_LT(glm::length(comb.get<engine::Rigidbody2D>().velocity()), 0.05f);
  expect_no_errors();
}

// A character is a trigger while carried: passing over the wall shelf or let go overlapping its top,
// it sits on the top and never hangs without gravity in the air.
TEST_F(PlacedProps, ACharacterLetGoOverTheWallShelfSitsOnItAndOneCarriedPastItFalls) {
  enter("Saloon");
  reveal("WallShelf");
  h.tap("CharacterToggle");
  h.advance(1.6);
  h.tap("KidButton");
  h.advance(0.8);
  SceneObject& kid = get("char1");
  const glm::vec2 at = screen_of(kid);
  h.drag(at, glm::vec2(at.x, 800.f), 0.5);
  h.frames(3);
  h.tap("CharacterToggle");
  h.advance(2.0);
  const engine::Bounds2D shelf = get("WallShelf").get<engine::BoxCollider2D>().bounds();
  const auto* camera = engine::ui::Camera::main();
  // Where a press on the kid must be let go for its foot to be `foot_y` with its middle at `middle_x`.
  auto release_point = [&](float middle_x, float foot_y) {
    const engine::Bounds2D b = kid.get<engine::BoxCollider2D>().bounds();
    const glm::vec3 p = kid.transform().position();
    const glm::vec3 to = p + glm::vec3(middle_x - (b.min.x + b.max.x) / 2.f, foot_y - b.min.y, 0.f);
    return screen_of(kid) + glm::vec2(camera->world_to_screen(to)) - glm::vec2(camera->world_to_screen(p));
  };
  const float middle = (shelf.min.x + shelf.max.x) / 2.f;
  const float inside_top = shelf.max.y - (shelf.max.y - shelf.min.y) / 4.f;
  h.drag(screen_of(kid), release_point(middle, inside_top), 0.6);
  h.advance(3.0);
  EXPECT_NEAR(kid.get<engine::BoxCollider2D>().bounds().min.y, shelf.max.y, 0.02f) << "not sitting on the shelf's top";
  EXPECT_LT(glm::length(kid.get<engine::Rigidbody2D>().velocity()), 0.05f);
  // Carried across the shelf's top and let go in the air beyond it: it keeps its weight and falls.
  const glm::vec2 over = release_point(middle, inside_top);
  glm::vec2 beyond = release_point(shelf.max.x + 1.2f, shelf.max.y + 0.5f);
  if (beyond.x > 1900.f) beyond = release_point(shelf.min.x - 1.2f, shelf.max.y + 0.5f);
  h.press(screen_of(kid));
  for (int i = 1; i <= 20; ++i) h.move(over + (beyond - over) * (static_cast<float>(i) / 20.f));
  h.release(beyond);
  h.advance(4.0);
  EXPECT_EQ(kid.get<engine::Rigidbody2D>().gravity_scale(), 1.f);
  EXPECT_LT(kid.get<engine::BoxCollider2D>().bounds().min.y, shelf.min.y) << "it stayed up beside the shelf";
  expect_no_errors();
}

TEST_F(PlacedProps, TheEatingSceneStamperPostmarksThePostcardOnlyWhileItStandsOnIt) {
  enter("Eating");
  SceneObject& card = get("rct1");
  SceneObject& stamper = get("PostmarkStamper");
  for (int n = 1; n <= 2; ++n) {
    h.tap(screen_of(stamper));
    h.frame();
    EXPECT_EQ(active_children_named(card, "Postmark"), n);
    EXPECT_TRUE(stamper.get<engine::AudioSource>().is_playing());
    h.advance(0.4);
  }
  // The marks show on the card, where the hidden template lies.
  const glm::vec2 mark = screen_of(*card.transform().child(1)), at = screen_of(card);
  EXPECT_LT(glm::distance(mark, at + glm::vec2(-38.f, 4.f)), 1.f);
  // A tap at the stamper's top lifts it off the card: it jumps there and marks nothing.
  const glm::vec2 top = screen_of(stamper) + glm::vec2(0.f, 50.f);
  h.tap(top);
  h.frame();
  EXPECT_NEAR(screen_of(stamper).y, top.y, 1.f);
  EXPECT_EQ(active_children_named(card, "Postmark"), 2);
  expect_no_errors();
}

TEST_F(PlacedProps, TheEatingSceneSpoonSaltJamAndCherries) {
  enter("Eating");
  // The spoon follows the finger; the salt shaker slides along the table at its height.
  struct Dragged {
    const char* name;
    bool keeps_height;
  };
  for (Dragged d : {Dragged{"Spoon", false}, Dragged{"SaltShaker", true}}) {
    SCOPED_TRACE(d.name);
    SceneObject& o = get(d.name);
    const glm::vec2 start = screen_of(o);
    const glm::vec2 move{d.keeps_height ? 160.f : -200.f, -120.f};
    h.press(start);
    h.move(start + move * 0.5f);
    h.move(start + move);
    EXPECT_TRUE(o.get<engine::AudioSource>().is_playing());
    h.release(start + move);
    const glm::vec2 end = screen_of(o);
    EXPECT_NEAR(end.x, start.x + move.x, 2.f);
    EXPECT_NEAR(end.y, d.keeps_height ? start.y : start.y + move.y, 2.f);
  }

  // The jam jar is held above the finger with a sparkle and springs back when let go.
  SceneObject& jam = get("JamJar");
  const glm::vec3 jam_at = jam.transform().position();
  const glm::vec2 jam_screen = screen_of(jam);
  h.press(jam_screen);
  h.move(jam_screen + glm::vec2(-300.f, 200.f));
  EXPECT_TRUE(jam.get<game::LiftWhileHeld>().check);
  EXPECT_TRUE(get("JamSparkle").active_self());
  EXPECT_GT(screen_of(jam).y, jam_screen.y + 200.f + 30.f);  // above the finger
  h.release(jam_screen + glm::vec2(-300.f, 200.f));
  EXPECT_EQ(jam.transform().position(), jam_at);
  EXPECT_EQ(h.find("JamSparkle"), nullptr);

  // A swipe up from the bowl pulls out a cherry; let go on the donut, it stays on top of it, and
  // the next one takes its place; one let go elsewhere falls away.
  SceneObject& top = get("DonutTop");
  for (int i = 0; i < 2; ++i) {
    const glm::vec2 bowl = screen_of("CherryBowl");
    h.press(bowl);
    h.move(bowl + glm::vec2(0.f, 30.f));
    h.move(screen_of("Donut") + glm::vec2(0.f, 40.f));
    h.release(screen_of("Donut") + glm::vec2(0.f, 40.f));
    h.frame();
    ASSERT_EQ(top.transform().child_count(), 1);
    EXPECT_EQ(top.transform().child(0)->name(), "Cherry");
    EXPECT_TRUE(top.transform().child(0)->active_self());  // the template is hidden, its copies show
  }
  SceneObject* placed = top.transform().child(0);
  const glm::vec2 bowl = screen_of("CherryBowl");
  h.press(bowl);
  h.move(bowl + glm::vec2(0.f, 30.f));
  h.move(glm::vec2(1400.f, 700.f));
  h.release(glm::vec2(1400.f, 700.f));
  h.advance(1.2);
  int loose = 0;
  for (SceneObject* r : engine::World::get().roots(engine::ObjectSet::scene))
    loose += r->name() == "Cherry" && r->active_self() && !r->is_destroying();
  EXPECT_EQ(loose, 0);
  EXPECT_EQ(top.transform().child(0), placed);
  expect_no_errors();
}

// A seeded child in each room with new props, aiming at them among the rest.
TEST_F(PlacedProps, SeededRandomPlayOverTheNewPropsLogsNoError) {
  ASSERT_TRUE(h.load_scene("splash"));
  struct Play {
    const char* scene;
    std::vector<std::string> targets;
    unsigned seed;
  };
  const Play plays[] = {
      {"Saloon", {"cup", "Coffee", "Hair", "DustBrush", "WallShelf", "Dust1", "Dust3", "VacumeCleaner", "Comb", "Back"}, 28001u},
      {"MailOffice", {"cup", "Coffee", "Cup", "TeaShelf", "Stamp", "Letter1", "Parcel1", "Back"}, 28002u},
      {"Eating",
       {"Spoon", "SaltShaker", "JamJar", "CherryBowl", "Donut", "DonutTop", "rct1", "PostmarkStamper", "cup", "Mia", "Back"},
       28003u},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(p.scene);
    testing_support::RandomChild child(h, p.scene, p.targets, p.seed);
    child.play(40.0);
    EXPECT_GT(child.presses(), 25);
    testing_support::expect_everyone_home_or_at_rest();
  }
  expect_no_errors();
}

}  // namespace
