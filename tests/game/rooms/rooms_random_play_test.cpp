// Two and a half minutes of a seeded random child in each of the mail office, the library, the
// dentist's, the kitchen and the eating scene (taps, holds and drags over the whole frame, the
// panels and every named prop). No error line, nothing carried out of the room, no achievement progress without a press, and at the
// end every character back in its list or at rest in the room, seated or standing.
// Cost under the sanitizers, headless and drawing nothing: see docs/PERFORMANCE.md.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "RandomChild.h"

namespace {

constexpr double play_seconds = 150.0;

// What sits in every room: the character panel, stars, gift box, achievements, the way out.
const std::vector<std::string> shared_targets = {
    "CharacterToggle", "KidButton", "BabyButton", "char1", "char2", "char3", "char4", "baby1", "baby2",
    "CharacterList", "BabyCharacterList", "AB", "CloseButton", "ClaimButton", "AchievementsContent", "star_bar",
    "HiddenStar1", "HiddenStar2", "flying_star", "GiftBox", "Back", "HomeButton", "Floor", "Room"};

std::vector<std::string> with_shared(std::vector<std::string> own) {
  own.insert(own.end(), shared_targets.begin(), shared_targets.end());
  return own;
}

struct Play {
  const char* scene;
  std::vector<std::string> targets;
  unsigned seed;
};

void play(const Play& p) {
  // Drawn as a headless run draws (only when a picture is taken), so the share button can capture.
  testing_support::HarnessOptions drawn;
  drawn.render = true;
  drawn.draw_on_demand = true;
  testing_support::GameHarness h(drawn);
  ASSERT_TRUE(h.load_scene("splash"));
  testing_support::RandomChild child(h, p.scene, p.targets, p.seed);
  child.play(play_seconds);
  EXPECT_GT(child.presses(), 100);  // about one a second
  testing_support::expect_everyone_home_or_at_rest();
  for (const auto& line : h.log().lines())
    if (line.level == engine::log::Level::error) ADD_FAILURE() << line.message;
}

TEST(RoomsRandomPlay, MailOffice) {
  play({"MailOffice",
        with_shared({"BathDoor23", "Light", "sink", "ChangeFrame1", "ChangeFrame3", "tap", "Phone", "Plant", "Light1",
                     "AC", "Coffee", "Cup", "Mailbox", "MailSlot", "Letter1", "Letter2", "Letter3", "Parcel1", "Parcel2",
                     "Stamp"}),
        20261225u});
}

TEST(RoomsRandomPlay, Library) {
  play({"Library",
        with_shared({"BathDoor23", "AC", "ChangeFrame2", "ChangeFrame3", "Book1", "Lamp", "BookStand", "RedBook",
                     "BlueBook", "GreenBook", "Guitar", "Drum", "Trumpet", "MirrorBall"}),
        20261226u});
}

TEST(RoomsRandomPlay, Dentist) {
  play({"Dentist",
        with_shared({"Door1", "Door2", "Door3", "Door4", "BathDoor23", "ChangeFrame1", "ChangeFrame2", "sink", "StandLamp",
                     "AC", "Plant", "Phone", "Coffee", "Bottle", "Curtain", "Curtain2", "Toothbrush", "DentalMirror", "Drill",
                     "Mask", "PationtChair"}),
        20261228u});
}

TEST(RoomsRandomPlay, Kitchen) {
  play({"Kitchen",
        with_shared({"Door1", "Door2", "Door3", "BathDoor23", "sink", "Coffee", "tap", "SmallOven", "Clock", "Oven", "Cart",
                     "Sausages", "Pan", "Pot", "Ladle", "Cake", "Cookies"}),
        20261229u});
}

TEST(RoomsRandomPlay, Eating) {
  play({"Eating",
        with_shared({"Donut", "Sandwich", "EatingArea", "Pizza", "Grapes", "Cookies", "Carrots", "cup", "Mia", "Leo",
                     "EmptyCup", "eat_again"}),
        20261227u});
}

}  // namespace
