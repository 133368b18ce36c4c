// Presses, clicks and the current selection, driven through the input queue.

#include <SDL.h>
#include <gtest/gtest-spi.h>

#include "UiFixture.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"

namespace ui_test {
namespace {

using engine::ui::Button;
using engine::ui::EventSystem;

// The probes are created by the engine from the scene text, so they hold no pointer to the fixture
// and write to this one function-level static instead. It outlives each test, which is why SetUp
// has to clear it.
std::vector<std::string>& pointer_log() {
  static std::vector<std::string> v;
  return v;
}

// Records each hook with the name of the object it ran on, so the log shows both who heard a press
// and in what order.
struct PointerProbe : engine::Behaviour {
  void on_pointer_down() override { pointer_log().push_back(object().name() + ":down"); }
  void on_pointer_up() override { pointer_log().push_back(object().name() + ":up"); }
};

class Events : public UiTest {
 protected:
  void SetUp() override {
    // The scene below names this type by its string, so the registration has to come before
    // load_fixture.
    engine::register_type<PointerProbe>("PointerProbe");
    pointer_log().clear();
    // "left" spans canvas x -300..-100, "right" -200..0 and lies on top; "plain" is an image without a button.
    h.load_fixture(scene(R"([
      {"id": "left", "name": "left", "transform": {"pos": [-200, 0], "size": [200, 200]},
       "components": [{"type": "Image", "color": [1, 0, 0]}, {"type": "Button"}]},
      {"id": "panel", "name": "panel", "components": [{"type": "PointerProbe"}], "children": [
        {"id": "right", "name": "right", "transform": {"pos": [-100, 0], "size": [200, 200]},
         "components": [{"type": "Image", "color": [0, 1, 0]}, {"type": "Button"}, {"type": "PointerProbe"}]}]},
      {"id": "plain", "name": "plain", "transform": {"pos": [300, 0], "size": [200, 200]},
       "components": [{"type": "Image", "color": [0, 0, 1]}]}])",
                         R"({"id": "prop", "name": "prop", "transform": {"pos": [3, -2, 0]},
                            "components": [{"type": "SpriteRenderer", "sprite": "art/blue.svg"}]})"));
    // The canvas is not part of the JSON above, so its probe is added in code once the scene is
    // loaded.
    h.find("Canvas")->add_component<PointerProbe>();
    // Each listener owns a copy of its button's name, so the order of entries in clicks is the
    // order in which the buttons fired.
    for (const char* name : {"left", "right"})
      h.find(name)->get<Button>().on_click.add_listener([this, n = std::string(name)] { clicks.push_back(n); });
    h.frame();
  }
  // Turns an offset from the canvas centre into pixels of a 1920 x 1080 screen with y pointing up:
  // screen(-150, 0) is (810, 540).
  static glm::vec2 screen(float x, float y) { return {960 + x, 540 + y}; }
  std::vector<std::string> clicks;
};

TEST_F(Events, ATapOnOverlappingButtonsClicksOnlyTheTopOne) {
  h.tap(screen(-150, 0));  // both buttons lie here
  EXPECT_EQ(clicks, std::vector<std::string>{"right"});
  EXPECT_EQ(EventSystem::current_selected(), h.find("right"));
  h.tap(screen(-280, 0));  // only the left one
  EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
  EXPECT_EQ(EventSystem::current_selected(), h.find("left"));
  h.tap("right");
  EXPECT_EQ(clicks.back(), "right");
}

TEST_F(Events, AReleaseOffTheButtonDoesNotClickButComingBackDoes) {
  // The press at x = -50 is inside "right", and the release at (400, 300) is above "plain", so no
  // element lies under it.
  h.drag(screen(-50, 0), screen(400, 300));
  EXPECT_TRUE(clicks.empty());
  h.press(screen(-50, 0));
  // Leaving the button does not cancel the press. Only the place of the release counts, and (-60,
  // 10) is inside "right" again.
  h.move(screen(600, 0));
  h.move(screen(-60, 10));
  h.release(screen(-60, 10));
  EXPECT_EQ(clicks, std::vector<std::string>{"right"});
}

TEST_F(Events, PointerHooksReachTheElementAndItsAncestorsUpToTheCanvas) {
  h.press(screen(-50, 0));
  // "panel" has no image of its own and hears of the press only as the parent of "right". The
  // order runs from the pressed element outwards.
  EXPECT_EQ(pointer_log(), (std::vector<std::string>{"right:down", "panel:down", "Canvas:down"}));
  h.release(screen(500, 0));  // released elsewhere: the same objects hear of it
  EXPECT_EQ(pointer_log(), (std::vector<std::string>{"right:down", "panel:down", "Canvas:down", "right:up",
                                                     "panel:up", "Canvas:up"}));
}

TEST_F(Events, DisabledButtonsDoNotClickAndAPressElsewhereClearsTheSelection) {
  Button& right = h.find("right")->get<Button>();
  right.interactable = false;
  // Selecting "left" first makes the null selection below mean that it was cleared, not that it
  // was never set.
  h.tap(screen(-280, 0));
  ASSERT_EQ(EventSystem::current_selected(), h.find("left"));
  h.tap("right");
  EXPECT_EQ(clicks, std::vector<std::string>{"left"});
  EXPECT_EQ(EventSystem::current_selected(), nullptr);
  // Interactable is restored before the component is disabled, so that each of the two switches is
  // tested alone.
  right.interactable = true;
  right.set_enabled(false);
  // At x = -50 only "right" is present, since "left" ends at -100, so no click could come from a
  // button underneath.
  h.tap(screen(-50, 0));
  EXPECT_EQ(clicks.size(), 1u);
  right.set_enabled(true);
  h.tap("right");
  EXPECT_EQ(clicks.size(), 2u);
  h.tap(screen(800, 400));
  EXPECT_EQ(EventSystem::current_selected(), nullptr);
}

TEST_F(Events, PressesThatNoButtonTakesGoToTheWorld) {
  std::vector<std::pair<engine::PointerPhase, glm::vec2>> world;
  engine::Input::set_world_pointer_handler([&](engine::PointerPhase p, glm::vec2 w) { world.emplace_back(p, w); });
  h.tap("right");
  EXPECT_TRUE(world.empty());
  h.tap(screen(300, 0));  // a plain image does not keep the press from the world
  ASSERT_FALSE(world.empty());
  EXPECT_EQ(world.front().first, engine::PointerPhase::down);
  // The main camera shows 108 pixels per world unit, because 540 pixels of half height cover 5
  // units. 300 pixels right of the centre is therefore about 2.78 units.
  EXPECT_NEAR(world.front().second.x, 300 / 108.0f, 1e-3f);
  world.clear();
  // In world units this drag runs from (-5, 1) to (-4, 2). It must yield at least a down, one drag
  // and an up, hence the minimum of three entries.
  h.drag(screen(-540, 108), screen(-432, 216), 0.2);
  ASSERT_GE(world.size(), 3u);
  EXPECT_EQ(world.front().first, engine::PointerPhase::down);
  EXPECT_NEAR(world.front().second.x, -5.0f, 1e-3f);
  EXPECT_NEAR(world.front().second.y, 1.0f, 1e-3f);
  EXPECT_EQ(world[1].first, engine::PointerPhase::drag);
  EXPECT_EQ(world.back().first, engine::PointerPhase::up);
  EXPECT_NEAR(world.back().second.x, -4.0f, 1e-3f);
  world.clear();
  h.tap("prop");  // a world object is aimed at through the main camera
  ASSERT_FALSE(world.empty());
  EXPECT_NEAR(world.front().second.x, 3.0f, 1e-3f);
  EXPECT_NEAR(world.front().second.y, -2.0f, 1e-3f);
  // The handler holds a reference to the local vector, so it has to be removed before that vector
  // goes out of scope.
  engine::Input::set_world_pointer_handler(nullptr);
}

// On a touch screen SDL reports each touch twice: as a finger and as a made-up mouse press.
TEST_F(Events, ATouchAndTheMouseMadeUpFromItGiveOnePress) {
  // Both forms describe the same point, screen(-50, 0) on "right". The finger comes in fractions
  // of the screen and the mouse in pixels, both counted from the top, so each mapping flips y: (1
  // - 0.5) * 1080 and 1080 - 540 both give 540.
  const auto feed = [](Uint32 type, bool finger) {
    SDL_Event e{};
    e.type = type;
    if (finger) {
      e.tfinger.touchId = 7;
      e.tfinger.fingerId = 3;
      e.tfinger.x = (960 - 50) / 1920.0f;
      e.tfinger.y = 540 / 1080.0f;
    } else {
      // SDL puts this id on mouse events it makes from touches, and it is what tells them apart
      // from a real mouse.
      e.button.which = SDL_TOUCH_MOUSEID;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 910;
      e.button.y = 540;
    }
    engine::SdlInputMapping map;
    map.touch_to_logical = [](glm::vec2 n) { return glm::vec2(n.x * 1920, (1 - n.y) * 1080); };
    map.mouse_to_logical = [](glm::vec2 p) { return glm::vec2(p.x, 1080 - p.y); };
    std::vector<engine::InputEvent> out;
    engine::translate_sdl_event(e, map, out);
    for (const auto& ev : out) engine::Input::inject(ev);
  };
  feed(SDL_FINGERDOWN, true);
  feed(SDL_MOUSEBUTTONDOWN, false);
  h.frame();
  EXPECT_EQ(engine::Input::touch_count(), 1);
  // A second press let through would double this to six entries.
  EXPECT_EQ(pointer_log().size(), 3u);  // right, panel, canvas: once each
  feed(SDL_FINGERUP, true);
  feed(SDL_MOUSEBUTTONUP, false);
  h.frames(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"right"});
}

TEST_F(Events, UnknownTargetsFailTheAction) {
  // The macro passes only if the statement fails once, without aborting, and the failure text
  // contains the given part.
  EXPECT_NONFATAL_FAILURE(h.tap("nobody"), "no active object named \"nobody\"");
  // An inactive object counts as absent for a tap, even though it still exists in the scene.
  h.find("plain")->set_active(false);
  EXPECT_NONFATAL_FAILURE(h.tap("plain"), "plain");
}

}  // namespace
}  // namespace ui_test
