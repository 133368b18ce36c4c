// Open panels hold the screen: presses outside the top panel reach nothing, the back key goes to
// the top panel only, and the panel draws in front of the rest of its canvas.

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Modal.h"

namespace ui_test {
namespace {

using engine::ui::Modal;

class Modals : public UiTest {
 protected:
  void SetUp() override {
    // "bar" is drawn after both panels in the tree; "panel" (red, left half) and "over" (blue,
    // a small card on the right) are Modals, both closed.
    const auto roots = h.load_fixture(scene(R"([
      {"id": "panel", "name": "panel", "active": false, "transform": {"pos": [-400, 0], "size": [800, 800]},
       "components": [{"type": "Image", "color": [1, 0, 0]}, {"type": "Modal", "on_back": {"target": "@inside", "call": "Button.click"}}],
       "children": [{"id": "inside", "name": "inside", "transform": {"size": [200, 200]},
                     "components": [{"type": "Image", "color": [1, 1, 0]}, {"type": "Button"}]}]},
      {"id": "over", "name": "over", "active": false, "transform": {"pos": [400, 0], "size": [300, 300]},
       "components": [{"type": "Image", "color": [0, 0, 1]}, {"type": "Modal"}]},
      {"id": "bar", "name": "bar", "transform": {"pos": [-400, 0], "size": [150, 150]},
       "components": [{"type": "Image", "color": [0, 1, 0]}, {"type": "Button"}]}])"));
    canvas = roots[1];
    for (const char* name : {"inside", "bar"})
      child(name)->get<engine::ui::Button>().on_click.add_listener([this, n = std::string(name)] { clicks.push_back(n); });
    engine::Input::set_world_pointer_handler([this](engine::PointerPhase, glm::vec2) { ++world; });
    h.frame();
  }
  void TearDown() override { engine::Input::set_world_pointer_handler(nullptr); }
  static glm::vec2 screen(float x, float y) { return {960 + x, 540 + y}; }
  // A panel or button by name, shown or not.
  engine::SceneObject* child(std::string_view name) const {
    for (engine::SceneObject* o : canvas->transform().children()) {
      if (o->name() == name) return o;
      for (engine::SceneObject* c : o->transform().children())
        if (c->name() == name) return c;
    }
    return nullptr;
  }
  engine::SceneObject* canvas = nullptr;
  std::vector<std::string> clicks;
  int world = 0;
};

TEST_F(Modals, AnOpenPanelTakesEveryPressAndDrawsInFrontOfItsCanvas) {
  h.tap(screen(-400, 0));
  h.tap(screen(700, 400));  // nothing there: the world hears of it
  EXPECT_EQ(clicks, std::vector<std::string>{"bar"});
  EXPECT_EQ(world, 2);  // down and up
  world = 0;
  child("panel")->set_active(true);
  h.frame();
  EXPECT_EQ(Modal::top(), &h.find("panel")->get<Modal>());
  // The bar lies over the panel in the tree, yet the panel is drawn over it and takes its presses.
  EXPECT_TRUE(near(at(shot(), -400 + 150, 0), red));
  h.tap(screen(-400, 200));  // on the panel, beside its button: neither the bar nor the world
  h.tap(screen(700, 400));   // beside the panel: nothing under it either, the world neither
  EXPECT_EQ(clicks, std::vector<std::string>{"bar"});
  EXPECT_EQ(world, 0);
  EXPECT_EQ(engine::ui::EventSystem::raycast(screen(700, 400)),
            static_cast<engine::ui::Graphic*>(&h.find("panel")->get<engine::ui::Image>()));
  h.tap(screen(-400, 0));  // the panel's own button
  EXPECT_EQ(clicks, (std::vector<std::string>{"bar", "inside"}));
  h.find("panel")->set_active(false);
  h.frame();
  EXPECT_EQ(Modal::top(), nullptr);
  h.tap(screen(-400, 0));
  EXPECT_EQ(clicks.back(), "bar");
}

TEST_F(Modals, PanelsStackAndTheBackKeyGoesToTheTopOneOnly) {
  child("panel")->set_active(true);
  child("over")->set_active(true);
  h.frame();
  EXPECT_EQ(&Modal::top()->object(), h.find("over"));
  h.tap(screen(-400, 0));  // the lower panel's button: held by the one on top
  EXPECT_TRUE(clicks.empty());
  h.key("escape");  // "over" has no on_back: the key is kept, nothing happens
  EXPECT_TRUE(h.find("over"));
  EXPECT_TRUE(clicks.empty());
  h.find("over")->set_active(false);
  h.frame();
  h.key("escape");  // now the panel's on_back
  EXPECT_EQ(clicks, std::vector<std::string>{"inside"});
  // A panel moved off the frame holds nothing.
  h.find("panel")->transform().set_local_position({0, 2000, 0});
  h.frame();
  EXPECT_EQ(Modal::top(), nullptr);
  h.tap(screen(-400, 0));
  EXPECT_EQ(clicks.back(), "bar");
}

}  // namespace
}  // namespace ui_test
