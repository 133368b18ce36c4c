// Every press-operated prop of every room, pressed as a child presses it: the room is scrolled until
// the prop is on screen and a pointer taps the centre of its button. Doors are checked against the
// door table (stored key, both poses, looks, colliders, sound); the other props against what their
// press must visibly do. The expected values are written here, not read from the scene. The
// dentist's bathroom door, with its fixed poses, is the dentist's own (dentist_test.cpp).

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/rewards/NotificationPlacement.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::SceneObject;

class RoomProps {
 public:
  explicit RoomProps(const char* room) {
    engine::Random::seed(5);  // where the hidden stars appear
    EXPECT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene(room);
    h.frames(3);
    EXPECT_EQ(engine::SceneManager::active_scene_name(), room);
    h.advance(1.5);  // food and pans have settled
    if (SceneObject* star = h.find("flying_star")) star->set_active(false);  // it crosses the room over any prop
  }

  SceneObject& get(const char* name) {
    SceneObject* o = h.find(name);
    if (!o) throw std::runtime_error(std::string("no object named ") + name);
    return *o;
  }
  // Scrolls the room so that `name` stands as near the middle of the frame as the room allows.
  void show(const char* name) {
    SceneObject* scroll = h.find("RoomScroll");
    if (!scroll) return;
    auto& rect = scroll->get<engine::ui::ScrollRect>();
    float best = 0, best_dx = 1e9f;
    for (int i = 0; i <= 40; ++i) {
      rect.set_horizontal_normalized_position(i / 40.f);
      h.frame();
      const auto p = engine::ui::screen_point_of(get(name));
      if (p && std::abs(p->x - 960.f) < best_dx) best = i / 40.f, best_dx = std::abs(p->x - 960.f);
    }
    rect.set_horizontal_normalized_position(best);
    h.frames(2);
  }
  // A child's tap on the centre of the prop's button, through the input queue. `press_only`
  // returns as soon as the finger is up, while the press's sound still plays.
  void tap(const char* name, bool press_only = false) {
    show(name);
    h.tap(name);
    if (!press_only) h.advance(0.3);
  }
  std::string sprite_of(const char* name) { return get(name).get<engine::ui::Image>().sprite.path(); }
  // World position in the room, whatever it is scrolled to.
  glm::vec3 pos(const char* name) {
    const engine::Transform& t = get(name).transform();
    return t.position() - t.parent()->transform().position();
  }
  glm::vec3 scale(const char* name) { return get(name).transform().local_scale(); }

  testing_support::GameHarness h;
};

struct DoorRow {
  const char* room;
  const char* door;
  const char* key;  // nullptr: stores nothing
  glm::vec2 offset, scale_change;
  std::vector<const char*> colliders;
  const char* closed_sprite;
};

// The door table, as the rooms' players know it.
const DoorRow door_rows[] = {
    {"Saloon", "Door1", "door1", {1, -0.2f}, {-0.6f, 0.2f}, {"Door1Col"}, "art/rooms/saloon/door_closed.svg"},
    {"Saloon", "Door2", "door2", {-1, 0.2f}, {-0.6f, 0.2f}, {"Door2Col"}, "art/rooms/saloon/door_closed.svg"},
    {"Saloon", "Door3", "door3", {0.8f, 0.1f}, {-0.6f, 0.3f}, {"Door3Col"}, "art/rooms/saloon/door_closed.svg"},
    {"Saloon", "Door4", "door4", {-0.8f, -0.1f}, {-0.6f, 0.2f}, {}, "art/rooms/saloon/door_closed.svg"},
    {"Saloon", "BathDoor23", "BathDoor90n", {-1, 0}, {-0.6f, 0.5f}, {}, "art/rooms/saloon/bath_door_closed.svg"},
    {"Dentist", "Door1", "door1", {1, -0.2f}, {-0.6f, 0.2f}, {"Door1Col"}, "art/props/door_closed.svg"},
    {"Dentist", "Door2", "door2", {-1, 0.2f}, {-0.6f, 0.2f}, {"Door2Col"}, "art/props/door_closed.svg"},
    {"Dentist", "Door3", "door3", {0.8f, 0.1f}, {-0.6f, 0.3f}, {"Door3Col"}, "art/props/door_closed.svg"},
    {"Dentist", "Door4", "door4", {-0.8f, -0.1f}, {-0.6f, 0.2f}, {"Door4Col"}, "art/props/door_closed.svg"},
    {"Kitchen", "Door1", "door1", {-0.4f, 0}, {-0.2f, -0.2f}, {"Door1Col", "Door1Col1"}, "art/props/kitchen_cupboard1_closed.svg"},
    {"Kitchen", "Door2", "door12", {1.7f, -0.4f}, {-0.6f, 0.4f}, {"Door2Col"}, "art/props/kitchen_cupboard2_closed.svg"},
    {"Kitchen", "Door3", "door123", {1.2f, -0.8f}, {-0.6f, -0.2f}, {"Door3Col"}, "art/props/kitchen_cupboard3_closed.svg"},
    {"Kitchen", "BathDoor23", "BathDoor23n", {1, 0}, {-0.6f, 0}, {}, "art/props/kitchen_bath_door_closed.svg"},
    {"Kitchen", "SmallOven", "SmallOven", {0, -0.6f}, {0, -0.3f}, {"SmallOvenShelf"}, "art/props/kitchen_small_oven_closed.svg"},
    {"MailOffice", "BathDoor23", "BathDoor99n", {-0.7f, 0}, {-0.6f, 0}, {}, "art/rooms/mailoffice/bath_door_closed.svg"},
    {"Library", "BathDoor23", "BathDoor09n", {-0.9f, 0}, {-1.4f, 0.3f}, {}, "art/rooms/library/bath_door_closed.svg"},
};

// A door's press area in both directions: well beyond the smallest target a child hits.
constexpr float door_press_px = 128.f;

class DoorProps : public ::testing::TestWithParam<const char*> {};

TEST_P(DoorProps, EachDoorClosesOnTheFirstTapAndOpensOnTheSecondWithItsKeyPosesLooksCollidersAndSound) {
  RoomProps r(GetParam());
  for (const DoorRow& c : door_rows) {
    if (std::string(c.room) != GetParam()) continue;
    SCOPED_TRACE(c.door);
    r.show(c.door);
    const glm::vec3 p0 = r.pos(c.door), s0 = r.scale(c.door);
    const std::string open_sprite = r.sprite_of(c.door);
    auto& sound = r.get(c.door).get<engine::AudioSource>();
    r.tap(c.door, true);
    EXPECT_TRUE(sound.is_playing());
    r.h.advance(0.3);
    EXPECT_EQ(engine::Settings::get_int(c.key, -1), 0);
    EXPECT_NEAR(r.pos(c.door).x, p0.x - c.offset.x, 1e-3f);
    EXPECT_NEAR(r.pos(c.door).y, p0.y - c.offset.y, 1e-3f);
    EXPECT_NEAR(r.pos(c.door).z, p0.z, 1e-4f);
    EXPECT_NEAR(r.scale(c.door).x, s0.x - c.scale_change.x, 1e-4f);
    EXPECT_NEAR(r.scale(c.door).y, s0.y - c.scale_change.y, 1e-4f);
    EXPECT_EQ(r.sprite_of(c.door), c.closed_sprite);
    for (const char* col : c.colliders) EXPECT_TRUE(r.get(col).get<engine::BoxCollider2D>().is_trigger()) << col;
    r.h.advance(2.0);  // the closing sound has ended
    r.tap(c.door, true);
    EXPECT_TRUE(sound.is_playing());
    r.h.advance(0.3);
    EXPECT_EQ(engine::Settings::get_int(c.key, -1), 1);
    EXPECT_NEAR(r.pos(c.door).x, p0.x, 1e-3f);
    EXPECT_NEAR(r.pos(c.door).y, p0.y, 1e-3f);
    EXPECT_NEAR(r.scale(c.door).x, s0.x, 1e-4f);
    EXPECT_NEAR(r.scale(c.door).y, s0.y, 1e-4f);
    EXPECT_EQ(r.sprite_of(c.door), open_sprite);
    for (const char* col : c.colliders) EXPECT_FALSE(r.get(col).get<engine::BoxCollider2D>().is_trigger()) << col;
  }
}

// Where a door is pressed: its leaf's picture and its clear hit area, on the screen.
game::ScreenRect press_area(SceneObject& door) {
  game::ScreenRect area{glm::vec2(1e9f), glm::vec2(-1e9f)};
  const auto add = [&](const SceneObject& o) {
    auto* image = o.get_component<engine::ui::Image>();
    if (!image || !image->raycast_target) return;
    if (const auto r = game::screen_rect_of(o)) area.min = glm::min(area.min, r->min), area.max = glm::max(area.max, r->max);
  };
  add(door);
  for (int i = 0; i < door.transform().child_count(); ++i) add(*door.transform().child(i));
  return area;
}

// A door is a wide target in both poses: a swung-open leaf is a narrow picture, so its press area
// reaches well beyond it.
TEST_P(DoorProps, EachDoorIsPressedOverMoreThanAChildsFingerInBothPoses) {
  RoomProps r(GetParam());
  for (const DoorRow& c : door_rows) {
    if (std::string(c.room) != GetParam()) continue;
    SCOPED_TRACE(c.door);
    for (int pose = 0; pose < 2; ++pose) {
      r.show(c.door);
      const game::ScreenRect area = press_area(r.get(c.door));
      const glm::vec2 size = area.max - area.min;
      EXPECT_GE(size.x, door_press_px) << (pose ? "closed" : "open");
      EXPECT_GE(size.y, door_press_px) << (pose ? "closed" : "open");
      r.tap(c.door);
      r.h.advance(2.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, DoorProps, ::testing::Values("Saloon", "Dentist", "Kitchen", "MailOffice", "Library"));

// The other props: what one tap must visibly do. `before` looks at the room before the tap and
// returns the check to run after it.
struct PropRow {
  const char* room;
  const char* prop;
  std::function<std::function<void()>(RoomProps&, SceneObject&)> before;
  const char* sound = "";  // whose audio source sounds: "" the prop's own, "child" its child 0, nullptr none
};

SceneObject& child0(SceneObject& o) { return *o.transform().child(0); }

auto child_shown(bool shown) {
  return [shown](RoomProps&, SceneObject& o) {
    EXPECT_EQ(child0(o).active_self(), !shown);
    return [&o, shown] { EXPECT_EQ(child0(o).active_self(), shown); };
  };
}
auto child_animates() {
  return [](RoomProps&, SceneObject& o) {
    return [&o] { EXPECT_TRUE(child0(o).get<engine::Animation>().is_playing()); };
  };
}
auto animates() {
  return [](RoomProps&, SceneObject& o) { return [&o] { EXPECT_TRUE(o.get<engine::Animation>().is_playing()); }; };
}
auto water_runs() {
  return [](RoomProps&, SceneObject& o) {
    EXPECT_FALSE(child0(o).get<engine::ParticleSystem>().is_emitting());
    return [&o] { EXPECT_TRUE(child0(o).get<engine::ParticleSystem>().is_emitting()); };
  };
}
auto cup_fills() {
  return [](RoomProps& r, SceneObject&) {
    return [&r] {
      EXPECT_EQ(r.sprite_of("Cup"), "art/props/cup_empty.svg");
      r.h.advance(3.0);
      EXPECT_EQ(r.sprite_of("Cup"), "art/props/cup_full.svg");
    };
  };
}
auto notes_rise() {
  return [](RoomProps&, SceneObject& o) {
    const int before = o.transform().child_count();
    return [&o, before] { EXPECT_GT(o.transform().child_count(), before); };
  };
}
// A picture or look taken from a list (the same one may come again): taps until it changes.
auto sprite_changes(const char* image_of = "") {
  return [image_of](RoomProps& r, SceneObject& o) {
    engine::ui::Image& image = *image_of ? child0(o).get<engine::ui::Image>() : o.get<engine::ui::Image>();
    const std::string first = image.sprite.path();
    return [&r, &o, &image, first] {
      for (int i = 0; i < 8 && image.sprite.path() == first; ++i) r.tap(o.name().c_str());
      EXPECT_NE(image.sprite.path(), first);
    };
  };
}
auto sprite_becomes(const char* path) {
  return [path](RoomProps&, SceneObject& o) {
    return [&o, path] { EXPECT_EQ(o.get<engine::ui::Image>().sprite.path(), path); };
  };
}
// A prop with two looks: the first tap shows `pressed`, the second `placed` again, each with its sound.
auto looks_swap(const char* placed, const char* pressed) {
  return [placed, pressed](RoomProps& r, SceneObject& o) {
    EXPECT_EQ(o.get<engine::ui::Image>().sprite.path(), placed);
    return [&r, &o, placed, pressed] {
      EXPECT_EQ(o.get<engine::ui::Image>().sprite.path(), pressed);
      r.h.advance(2.0);  // the first sound has ended
      r.tap(o.name().c_str(), true);
      EXPECT_TRUE(o.get<engine::AudioSource>().is_playing());
      r.h.advance(0.3);
      EXPECT_EQ(o.get<engine::ui::Image>().sprite.path(), placed);
    };
  };
}
// An air conditioner: the first tap starts its airflow (and the airflow's own sound where it has
// one), the second stops it (and, for `empties`, leaves the airflow's fill at 0); `progress` gains
// 50 on both taps.
auto airflow_switches(bool sounds, bool empties, const char* progress = nullptr) {
  return [=](RoomProps& r, SceneObject& o) {
    auto& air = child0(o).get<engine::Animation>();
    EXPECT_FALSE(air.is_playing());
    const float p0 = progress ? engine::Settings::get_float(progress, 0) : 0.f;
    return [=, &r, &o, &air] {
      auto* air_sound = child0(o).get_component<engine::AudioSource>();
      EXPECT_TRUE(air.is_playing());
      if (sounds) { EXPECT_TRUE(air_sound->is_playing()); }
      if (progress) { EXPECT_FLOAT_EQ(engine::Settings::get_float(progress, 0) - p0, 50.f); }
      r.h.advance(2.0);
      r.tap(o.name().c_str());
      EXPECT_FALSE(air.is_playing());
      if (air_sound) { EXPECT_FALSE(air_sound->is_playing()); }
      if (empties) { EXPECT_EQ(child0(o).get<engine::ui::Image>().fill_amount(), 0.f); }
      if (progress) { EXPECT_FLOAT_EQ(engine::Settings::get_float(progress, 0) - p0, 100.f); }
    };
  };
}
// The record player: each tap gains 50 "Play_Music"; the record changes, the player does not.
auto records_change() {
  return [](RoomProps& r, SceneObject& o) {
    const float p0 = engine::Settings::get_float("Play_Music", 0);
    const std::string player = o.get<engine::ui::Image>().sprite.path();
    auto records = sprite_changes("child")(r, o);
    return [&r, &o, p0, player, records] {
      EXPECT_FLOAT_EQ(engine::Settings::get_float("Play_Music", 0) - p0, 50.f);
      records();
      EXPECT_EQ(o.get<engine::ui::Image>().sprite.path(), player);
    };
  };
}
auto narrows(const char* cloth) {
  return [cloth](RoomProps& r, SceneObject&) {
    return [&r, cloth] {
      r.h.advance(1.2);
      EXPECT_NEAR(r.scale(cloth).x, 0.25f, 1e-3f);
    };
  };
}

std::vector<PropRow> prop_rows() {
  return {
      {"Saloon", "tap", notes_rise()},
      {"Saloon", "sink", water_runs()},
      {"Saloon", "sink2", water_runs()},
      {"Saloon", "Coffee", cup_fills()},
      {"Saloon", "Phone", child_animates()},
      {"Saloon", "Light", child_shown(false)},
      {"Saloon", "Light1", child_shown(false)},
      {"Saloon", "Plant", animates()},
      {"Saloon", "ChangeFrame1", sprite_changes()},
      {"Saloon", "HairMachine", animates()},
      {"Saloon", "VacumeCleaner", [](RoomProps& r, SceneObject&) {
         return [&r] { EXPECT_TRUE(r.get("DustCloud").get<engine::Animation>().is_playing()); };
       }},
      {"Dentist", "sink", water_runs()},
      {"Dentist", "Coffee", cup_fills()},
      {"Dentist", "Phone", child_animates()},
      {"Dentist", "StandLamp", child_shown(true)},
      {"Dentist", "Plant", looks_swap("art/props/dentist_plant_happy.svg", "art/props/dentist_plant_sad.svg")},
      {"Dentist", "ChangeFrame1", sprite_changes()},
      {"Dentist", "ChangeFrame2", sprite_changes()},
      {"Dentist", "AC", airflow_switches(true, false, "AC_task")},
      {"Dentist", "Bottle", looks_swap("art/props/bottle.svg", "art/props/dentist_bottle_empty.svg")},
      {"Dentist", "Curtain", narrows("CurtainCloth")},
      {"Dentist", "Curtain2", narrows("CurtainCloth2")},
      {"Kitchen", "sink", water_runs()},
      {"Kitchen", "Coffee", cup_fills()},
      {"Kitchen", "tap", notes_rise()},
      {"Kitchen", "Oven", sprite_becomes("art/props/kitchen_oven_door_open.svg")},
      {"MailOffice", "Light", child_shown(false)},
      {"MailOffice", "Light1", child_shown(false)},
      {"MailOffice", "sink", water_runs(), "child"},
      {"MailOffice", "ChangeFrame1", sprite_changes()},
      {"MailOffice", "ChangeFrame3", sprite_changes()},
      {"MailOffice", "tap", notes_rise()},
      {"MailOffice", "Phone", child_animates()},
      {"MailOffice", "Plant", looks_swap("art/props/mail_plant_happy.svg", "art/props/mail_plant_sad.svg")},
      {"MailOffice", "AC", airflow_switches(true, true)},
      {"MailOffice", "Coffee", cup_fills()},
      {"Library", "AC", airflow_switches(false, false)},
      {"Library", "ChangeFrame2", sprite_changes()},
      {"Library", "ChangeFrame3", records_change()},
      {"Library", "Book1", looks_swap("art/props/book_closed.svg", "art/props/book_open.svg")},
      {"Library", "Lamp", child_shown(true)},
  };
}

class OtherProps : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherProps, EachPropDoesWhatItsTapPromisesAndSounds) {
  RoomProps r(GetParam());
  for (const PropRow& row : prop_rows()) {
    if (std::string(row.room) != GetParam()) continue;
    SCOPED_TRACE(row.prop);
    r.show(row.prop);
    SceneObject& prop = r.get(row.prop);
    auto after = row.before(r, prop);
    r.tap(row.prop, true);
    if (row.sound) {
      SceneObject& source = *row.sound ? child0(prop) : prop;
      EXPECT_TRUE(source.get<engine::AudioSource>().is_playing());
    }
    r.h.advance(0.3);
    after();
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, OtherProps, ::testing::Values("Saloon", "Dentist", "Kitchen", "MailOffice", "Library"));

}  // namespace

namespace {

// A door written in a designer's units: its hinge side and doorway give the pivot and the place,
// and the hinge edge and the sill stay where they are in both poses.
TEST(DoorPlacement, TheHingeAndDoorwayGiveThePivotAndPlaceAndKeepTheHingeEdgeAndSillInBothPoses) {
  testing_support::GameHarness h;
  struct Case {
    const char* hinge;
    glm::vec2 offset, scale_change, pivot, pos;
  };
  const Case cases[] = {
      {"left", {1, -0.2f}, {-0.6f, 0.2f}, {-2.19847f, -0.30105f}, {744, -357}},   // the saloon's door 1
      {"left", {-1, 0}, {-0.6f, 0.5f}, {2.19847f, 0}, {1104, -249}},              // its bathroom door
      {"right", {-1, -0.2f}, {0.6f, 0.2f}, {-1.19847f, -0.30105f}, {744, -357}},  // hinged on the other side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hinge);
    const std::string text = fmt::format(
        R"({{"id": "leaf", "transform": {{"size": [81.875, 358.75]}}, "components": [{{"type": "Image"}}, {{"type": "Door",
        "hinge": "{}", "doorway": [924, -249], "offset": [{}, {}], "scale_change": [{}, {}]}}]}})",
        c.hinge, c.offset.x, c.offset.y, c.scale_change.x, c.scale_change.y);
    engine::LoadResult r = engine::SceneLoader::build_text(text, "door");
    ASSERT_TRUE(r.ok()) << r.problems.front();
    engine::Transform& t = r.roots[0]->transform();
    EXPECT_NEAR(t.pivot().x, c.pivot.x, 1e-6f);
    EXPECT_NEAR(t.pivot().y, c.pivot.y, 1e-6f);
    EXPECT_NEAR(t.local_position().x, c.pos.x, 1e-3f);
    EXPECT_NEAR(t.local_position().y, c.pos.y, 1e-3f);
    // The hinge edge and the sill, in the parent's units, open and closed.
    const auto edges = [&] {
      const glm::vec2 s(t.local_scale()), size = t.size(), p(t.local_position());
      const float hinge_x = std::string(c.hinge) == "left" ? p.x - t.pivot().x * size.x * s.x
                                                           : p.x + (1 - t.pivot().x) * size.x * s.x;
      return glm::vec2(hinge_x, p.y - t.pivot().y * size.y * s.y);
    };
    const glm::vec2 open = edges();
    EXPECT_NEAR(open.x, 924, 0.01f);
    EXPECT_NEAR(open.y, -249, 0.01f);
    t.set_local_position(glm::vec3(glm::vec2(t.local_position()) - c.offset * 108.f, 0));
    t.set_local_scale(glm::vec3(glm::vec2(t.local_scale()) - c.scale_change, 1));
    const glm::vec2 closed = edges();
    EXPECT_NEAR(closed.x, open.x, 0.01f);
    EXPECT_NEAR(closed.y, open.y, 0.01f);
    engine::destroy_immediate(r.roots[0]);
  }
}

TEST(DoorPlacement, ADoorThatCannotKeepItsHingeIsRefusedWithOneLine) {
  testing_support::GameHarness h;
  const char* bad[] = {
      R"({"transform": {"size": [80, 300]}, "components": [{"type": "Door", "hinge": "up"}]})",
      R"({"transform": {"size": [80, 300]}, "components": [{"type": "Door", "hinge": "left", "offset": [1, 0]}]})",
      R"({"transform": {"size": [0, 300]}, "components": [{"type": "Door", "hinge": "left", "offset": [1, 0], "scale_change": [-0.6, 0]}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    engine::LoadResult r = engine::SceneLoader::build_text(text, "door");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("Door"), std::string::npos) << r.problems[0];
  }
}

}  // namespace
