/*
 * Plays the star rounds of a room: tapped stars light the bar's six segments, the sixth opens the
 * gift box, and tapping the box clears the bar and later brings the stars back. room() must run
 * first, as the helpers find their objects by name in the open room. The static
 * star_gotopos::counter links the parts: it holds the index of the last lit segment, goes back to
 * -1 when the sixth arrives, and keeps its value from room to room.
 */
#include <set>

#include "RewardsFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rewards/flying_star.h"
#include "game/rewards/gift_Script.h"
#include "game/rewards/star_gotopos.h"
#include "game/rewards/star_random_spawn.h"

using namespace rewards_test;
using game::star_gotopos;

namespace {

class Stars : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  void room() {
    open_room(h, {"star_bar", "hidden_stars", "flying_star", "gift_box"});
    h.advance(0.6);  // the gift box brings the stars out 0.5 s after the room starts
  }
  engine::SceneObject& o(const char* name) { return need(h, name); }
  bool enabled(const char* name) { return o(name).get<engine::ui::Button>().is_interactable(); }
  float scale(const char* name) { return o(name).transform().local_scale().x; }
  // The string has six characters, one per segment in order. The scale must be exactly 1, so a
  // segment that is still growing reads as a dot.
  std::string lit() {  // the lit bar segments, "0.2." style
    std::string s;
    for (int i = 0; i < 6; ++i) s += scale(("Segment" + std::to_string(i)).c_str()) == 1.f ? std::to_string(i) : ".";
    return s;
  }
  // Goes through part() because pieces such as the gifts can be inactive, and need() would throw
  // for those.
  engine::SceneObject& gift_part(const char* name) { return part(o("GiftBox"), name); }
  star_gotopos& flying() { return o("flying_star").get<star_gotopos>(); }
};

TEST_F(Stars, TheRoomStartsWithAnEmptyBarAndTheStarsOut) {
  room();
  EXPECT_EQ(lit(), "......");
  for (const char* s : {"HiddenStar1", "HiddenStar2"}) {
    EXPECT_FLOAT_EQ(scale(s), 1.4f);
    EXPECT_TRUE(enabled(s));
  }
  EXPECT_FLOAT_EQ(gift_part("Box").transform().local_scale().x, 0.f);
  EXPECT_TRUE(h.log().contains(" STAR APPEAR  MORE!!"));
}

TEST_F(Stars, ATapHidesTheStarAndLightsTheNextSegmentHalfASecondLater) {
  room();
  h.tap("HiddenStar1");
  EXPECT_FLOAT_EQ(scale("HiddenStar1"), 0.f);
  EXPECT_FALSE(enabled("HiddenStar2"));  // every star waits while the copy flies
  EXPECT_TRUE(o("star_press").get<engine::AudioSource>().is_playing());
  EXPECT_NE(h.find("StarCopy"), nullptr);
  // The checks at 0.4 s and 0.55 s bracket the half second the star needs to arrive.
  h.advance(0.4);
  EXPECT_EQ(lit(), "......");
  h.advance(0.15);
  EXPECT_EQ(lit(), "0.....");
  // The counter is an index, not a number of stars: one lit segment gives 0.
  EXPECT_EQ(star_gotopos::counter, 0);
  EXPECT_TRUE(enabled("HiddenStar2"));
  EXPECT_FLOAT_EQ(scale("HiddenStar1"), 0.f);  // a tapped star stays out until the stars come back
  h.advance(1.5);
  EXPECT_EQ(h.find("StarCopy"), nullptr);  // the copy is gone once it has arrived
}

TEST_F(Stars, TheSixthTapOpensTheBoxAndBlocksEveryStarUntilTheBoxIsTappedAndFiveSecondsPass) {
  room();
  // With 4 as the last index, the next star lights segment 5. This room's bar never lit segments 0
  // to 4, which is why only the last character of lit() is compared below.
  star_gotopos::counter = 4;  // five segments were lit before (in this room or an earlier one)
  h.tap("HiddenStar1");
  h.advance(0.55);
  EXPECT_EQ(star_gotopos::counter, -1);
  EXPECT_EQ(lit().substr(5), "5");
  EXPECT_FALSE(o("star_bar").get<engine::ui::Button>().enabled());
  EXPECT_TRUE(o("star_submit").get<engine::AudioSource>().is_playing());
  h.advance(1.0);
  EXPECT_FLOAT_EQ(gift_part("Box").transform().local_scale().x, 2.f);
  EXPECT_TRUE(gift_part("Sparkles").active_self());
  EXPECT_TRUE(o("gift_pop").get<engine::AudioSource>().is_playing());

  // The other star stays blocked while the box waits.
  EXPECT_FALSE(enabled("HiddenStar2"));
  h.advance(3.0);
  EXPECT_FALSE(enabled("HiddenStar2"));
  h.tap("HiddenStar2");
  h.advance(0.6);
  // Had the blocked star taken the tap, the counter would have moved from -1 to 0 by now.
  EXPECT_EQ(star_gotopos::counter, -1);

  h.tap("GiftBox");
  EXPECT_FALSE(o("GiftBox").get<engine::ui::Button>().enabled());
  EXPECT_TRUE(o("gift_press").get<engine::AudioSource>().is_playing());
  EXPECT_EQ(lit(), "......");
  h.advance(0.8);
  EXPECT_NEAR(gift_part("Lid").transform().local_euler_angles().z, 150.f, 0.01f);
  h.advance(4.0);  // 4.8 s after the tap
  EXPECT_FALSE(enabled("HiddenStar2"));
  // The two waits bracket the five seconds: still blocked 4.8 s after the tap, free again at 5.1
  // s.
  h.advance(0.3);
  for (const char* s : {"HiddenStar1", "HiddenStar2"}) {
    EXPECT_TRUE(enabled(s)) << s;
    EXPECT_FLOAT_EQ(scale(s), 1.4f) << s;
  }

  // Tapping the gift closes the box and lets it be tapped again next time.
  engine::SceneObject* shown = nullptr;
  // Which gift comes out is drawn at random, so the test takes whichever one is active.
  for (const char* g : {"GiftBall", "GiftCar", "GiftTeddy"})
    if (gift_part(g).active_self()) shown = &gift_part(g);
  ASSERT_NE(shown, nullptr);
  EXPECT_NEAR(shown->transform().local_position().y, 100.f, 0.01f);
  shown->get<engine::ui::Button>().click();
  EXPECT_FLOAT_EQ(gift_part("Box").transform().local_scale().x, 0.f);
  EXPECT_FLOAT_EQ(gift_part("Lid").transform().local_euler_angles().z, 0.f);
  EXPECT_TRUE(o("GiftBox").get<engine::ui::Button>().enabled());
}

TEST_F(Stars, TheBoxNeverPresentsItsLastItemWhileItHoldsTwoOrMore) {
  room();
  auto& box = o("GiftBox").get<game::gift_Script>();
  // Keeps the full list, because box.items is cut to one, two or three entries below while every
  // gift still has to be checked.
  const auto all = box.items;
  struct Case {
    std::size_t count;
    std::set<int> drawn;
  };
  // The draw stays below the last index, so three items give 0 or 1 and two give 0. A single item
  // is the exception and is presented itself.
  for (const Case& c : {Case{1, {0}}, Case{2, {0}}, Case{3, {0, 1}}}) {
    SCOPED_TRACE(c.count);
    box.items.assign(all.begin(), all.begin() + static_cast<long>(c.count));
    std::set<int> seen;
    for (int run = 0; run < 40; ++run) {
      // Fixed seeds make the draws repeatable, and forty of them are enough for both results of
      // the three-item case to turn up.
      engine::Random::seed(static_cast<std::uint64_t>(run));
      box.gift_box();
      seen.insert(box.randomno);
      EXPECT_TRUE(box.items[static_cast<std::size_t>(box.randomno)]->active_self());
      // Counts over the full list, so a gift left active from an earlier run is noticed even if
      // the shortened list no longer holds it.
      int shown = 0;
      for (auto& i : all) shown += i->active_self() ? 1 : 0;
      EXPECT_EQ(shown, 1);  // one gift at a time
      box.reset_box();
    }
    EXPECT_EQ(seen, c.drawn);
  }
  EXPECT_TRUE(h.log().contains("rand num is 0  Capacity2"));
}

TEST_F(Stars, TappingTheFlyingStarInFlightLightsASegmentAndStartsAFurtherCycle) {
  room();
  engine::SceneObject& star = o("flying_star");
  // The star counts as flying while a position tween runs on its id; its coordinates alone would
  // not tell waiting from moving.
  auto flying_now = [&] { return engine::tween::runner().is_tweening(star.id(), engine::TweenProperty::position); };
  EXPECT_FLOAT_EQ(star.transform().local_position().x, star_gotopos::offscreen_x);
  // The wait below gives up after 12 s, so a star that never takes off fails the test instead of
  // hanging it.
  const double opened = engine::Time::time();
  while (!flying_now() && engine::Time::time() - opened < 12) h.frame();
  const double took_off = engine::Time::time();
  // room() has already used 0.6 s of the nine, which leaves 8.4 s to wait.
  EXPECT_NEAR(took_off - opened, 9.0 - 0.6, 0.1);  // 9 s after the room started
  h.advance(2.0);
  ASSERT_TRUE(flying_now());
  h.tap("flying_star");
  const double tapped = engine::Time::time();
  EXPECT_TRUE(h.log().contains("come in"));
  EXPECT_FLOAT_EQ(star.transform().local_scale().x, 0.f);  // gone at once
  h.advance(0.55);
  EXPECT_EQ(lit(), "0.....");
  EXPECT_FLOAT_EQ(star.transform().local_position().x, star_gotopos::offscreen_x);
  EXPECT_FLOAT_EQ(star.transform().local_scale().x, 1.4f);

  // 4.5 s after the tap a further cycle begins: it takes off 9 s later, before the first cycle's
  // next flight (17 s after its last take-off).
  while (engine::Time::time() - tapped < 4.5 + 9 - 0.1) h.frame();
  // The further flight is due 4.5 + 9 = 13.5 s after the tap; the two checks look at about 13.4 s
  // and 13.6 s.
  EXPECT_FALSE(flying_now());
  h.advance(0.2);
  EXPECT_TRUE(flying_now());
  // The tap came about 2 s after take-off, so this is roughly 15.6 s after it, too early for the
  // first cycle's next flight.
  EXPECT_LT(engine::Time::time() - took_off, 17.0);
}

TEST_F(Stars, TheCountCarriesAcrossRoomsWhileEachBarShowsOnlyItsOwnSegments) {
  room();
  h.tap("HiddenStar1");
  h.advance(0.6);
  h.tap("HiddenStar2");
  h.advance(0.6);
  flying().flyingstar_press();  // a rewarded video releases a star this way
  h.advance(0.6);
  EXPECT_EQ(lit(), "012...");
  // Three arrivals take the counter from -1 to 2.
  EXPECT_EQ(star_gotopos::counter, 2);

  leave_room();
  room();
  // The new bar starts dark although the counter is still 2, so the next two stars light segments
  // 3 and 4.
  EXPECT_EQ(lit(), "......");
  h.tap("HiddenStar1");
  h.advance(0.6);
  h.tap("HiddenStar2");
  h.advance(0.6);
  EXPECT_EQ(lit(), "...34.");
  flying().flyingstar_press();
  h.advance(0.6);
  EXPECT_EQ(lit(), "...345");
  EXPECT_EQ(star_gotopos::counter, -1);
  h.advance(1.0);
  EXPECT_FLOAT_EQ(gift_part("Box").transform().local_scale().x, 2.f);
}

TEST_F(Stars, TheFlyingCopyGoesUnderTheDragControllersItemParent) {
  room();
  h.load_fixture(R"([{"id": "items", "name": "Items", "transform": {"size": [10, 10]}},
                     {"id": "sounds", "name": "Sounds", "components": [{"type": "AudioSource"}]},
                     {"id": "scroll", "name": "Scroll", "components": [{"type": "ScrollRect"}]},
                     {"id": "dnd", "name": "Controller", "components": [{"type": "DragAndDrop", "ItemParent": "@items",
                      "dropSound": "@sounds:AudioSource", "bucketSound": "@sounds:AudioSource", "CurrentScroll": "@scroll:ScrollRect"}]}])");
  h.find("Items")->transform().set_parent(h.find("Canvas"), false);
  // Lets the added controller start before the tap makes a copy that needs its item parent.
  h.frame();
  h.tap("HiddenStar1");
  engine::SceneObject* items = h.find("Items");
  ASSERT_EQ(items->transform().child_count(), 1);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that allows a suffix on the copy's name.
  EXPECT_EQ(items->transform().child(0)->name().rfind("StarCopy", 0), 0u);
}

TEST_F(Stars, EachHiddenStarLandsOnAHolderOfItsOwnList) {
  room();
  auto& spawn = o("HiddenStars").get<game::star_random_spawn>();
  std::set<int> firsts;
  for (int run = 0; run < 30; ++run) {
    engine::Random::seed(static_cast<std::uint64_t>(run) + 100);
    spawn.change_pos();
    h.frames(2);
    for (int which = 0; which < 2; ++which) {
      engine::SceneObject& s = *spawn.stars[static_cast<std::size_t>(which)];
      const auto& holders = which == 0 ? spawn.poses1 : spawn.poses2;
      const int index = which == 0 ? spawn.random : spawn.random2;
      // The drawn index is checked first, since the lines below use it to reach into the holder
      // list.
      ASSERT_LT(static_cast<std::size_t>(index), holders.size());
      EXPECT_EQ(s.parent(), holders[static_cast<std::size_t>(index)].get());
      // World positions are compared, so the star must sit on its holder and not merely be its
      // child with an offset.
      EXPECT_LT(glm::distance(s.transform().position(), holders[static_cast<std::size_t>(index)]->transform().position()), 1e-4f);
    }
    firsts.insert(spawn.random);
  }
  EXPECT_EQ(firsts.size(), spawn.poses1.size());  // every holder is used
  spawn.poses2.clear();
  spawn.change_pos();  // no holder for the second star: reported, the first is still placed
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "star 2 or a holder for it is missing"));
}

}  // namespace
