// Scene values of the drawing types and the checks made when a scene loads.

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Problems reported for one component built from `component` (a JSON object).
std::vector<std::string> problems_of(const std::string& component) {
  // The component is built outside a fixture scene. Its objects are destroyed at once so that they
  // do not stay in the world for later cases, while the problem texts live in the result and
  // survive that.
  auto r = engine::SceneLoader::build_text(R"([{"id": "x", "components": [)" + component + "]}]", "values");
  for (auto* o : r.roots) engine::destroy_immediate(o);
  return r.problems;
}

using Values = UiTest;

TEST_F(Values, ColoursAcceptListsAndHexAndRejectTheRest) {
  struct Case {
    const char* json;
    bool ok;
    engine::Color want;
  };
  // Three numbers or six hex digits leave alpha at 1. Hex pairs are divided by 255, so 80 becomes
  // 128 / 255 and 40 becomes 64 / 255. The rejected rows cover a number above 1, too few numbers,
  // a wrong digit count, letters that are not hex, and a colour name.
  const Case cases[] = {
      {"[1, 0.5, 0]", true, {1, 0.5f, 0, 1}},
      {"[0, 0, 1, 0.25]", true, {0, 0, 1, 0.25f}},
      {R"("#ff0080")", true, {1, 0, 128 / 255.0f, 1}},
      {R"("#00FF0040")", true, {0, 1, 0, 64 / 255.0f}},
      {"[1, 2, 0]", false, {}},
      {"[1, 0]", false, {}},
      {R"("#ff00")", false, {}},
      {R"("#gg0000")", false, {}},
      {R"("red")", false, {}},
  };
  for (const Case& c : cases) {
    auto r = engine::SceneLoader::build_text(
        std::string(R"([{"id": "x", "components": [{"type": "Image", "color": )") + c.json + "}]}]", "colours");
    // Compared before anything is read, because the Image is looked up only when the build
    // succeeded.
    EXPECT_EQ(r.ok(), c.ok) << c.json;
    if (r.ok()) {
      const engine::Color got = r.roots[0]->get<engine::ui::Image>().color;
      EXPECT_NEAR(got.r, c.want.r, 1e-6f) << c.json;
      EXPECT_NEAR(got.g, c.want.g, 1e-6f) << c.json;
      EXPECT_NEAR(got.b, c.want.b, 1e-6f) << c.json;
      EXPECT_NEAR(got.a, c.want.a, 1e-6f) << c.json;
    } else {
      // Using at() turns an empty problem list into an exception, and so a failed test, instead of
      // an invalid read. The message has to name both the component and the field.
      EXPECT_NE(r.problems.at(0).find("Image.color"), std::string::npos) << r.problems[0];
    }
    for (auto* o : r.roots) engine::destroy_immediate(o);
  }
}

TEST_F(Values, SpritePathsAreCheckedWhenTheSceneLoads) {
  struct Case {
    const char* path;
    const char* problem;  // empty: accepted
  };
  // The third path would lead back into a folder called content, yet it is refused because it
  // climbs out on the way. The last one is found but rejected for what it holds, a different
  // problem from a missing file.
  const Case cases[] = {
      {"art/split.svg", ""},
      {"art/missing.svg", "missing asset"},
      {"../content/art/split.svg", "leaves content/"},
      {"/etc/passwd", "must be relative"},
      {"art/broken.svg", "cannot be used"},
  };
  for (const Case& c : cases) {
    const auto problems = problems_of(std::string(R"({"type": "Image", "sprite": ")") + c.path + "\"}");
    if (!*c.problem) {
      EXPECT_TRUE(problems.empty()) << c.path << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      // Exactly one problem is expected, and stopping here keeps the index below valid.
      ASSERT_EQ(problems.size(), 1u) << c.path;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

TEST_F(Values, OutOfRangeAndUnknownChoicesAreReported) {
  struct Case {
    const char* component;
    const char* problem;
  };
  // Each text is only a fragment of the full message. An orthographic size of 0 checks that the
  // limit itself is excluded, and the padding row gives two numbers where the layout tests use one
  // or four.
  const Case cases[] = {
      {R"({"type": "Image", "fill_amount": 1.5})", "fill_amount must be from 0 to 1"},
      {R"({"type": "Camera", "orthographic_size": 0})", "orthographic_size must be a number above 0"},
      {R"({"type": "Canvas", "render_mode": "overlay"})", R"(expected one of "screen_space_camera" or "world")"},
      {R"({"type": "Text", "alignment": "middle"})", "\"middle_center\""},
      {R"({"type": "Text", "font_size": -3})", "font_size must be above 0"},
      {R"({"type": "LayoutGroup", "padding": [1, 2]})", "padding"},
      {R"({"type": "ScrollRect", "deceleration_rate": 2})", "deceleration_rate"},
  };
  for (const Case& c : cases) {
    const auto problems = problems_of(c.component);
    // One bad value must give one report, with no follow-up problems from the same component.
    ASSERT_EQ(problems.size(), 1u) << c.component;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

TEST_F(Values, NativeSizeComesFromTheSprite) {
  h.load_fixture(scene(R"([{"id": "pic", "name": "pic", "components": [{"type": "Image", "sprite": "art/split.svg"}]},
                           {"id": "none", "name": "none", "components": [{"type": "Image"}]}])"));
  h.find("pic")->get<engine::ui::Image>().set_native_size();
  EXPECT_EQ(h.find("pic")->transform().size(), glm::vec2(100, 50));
  // Without a sprite there is no size to take, so the element is left at 100 x 100 and the call
  // logs a warning instead of failing.
  h.find("none")->get<engine::ui::Image>().set_native_size();
  EXPECT_EQ(h.find("none")->transform().size(), glm::vec2(100, 100));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "set_native_size without a usable sprite"));
}

TEST_F(Values, CamerasMapWorldAndScreenBothWays) {
  h.load_fixture(scene("[]", R"({"id": "other", "name": "other", "transform": {"pos": [2, 1, -10]},
      "components": [{"type": "Camera", "orthographic_size": 2.5}]})"));
  auto* main = engine::ui::Camera::main();
  ASSERT_NE(main, nullptr);
  // A second camera in the scene does not displace the main one.
  EXPECT_EQ(&main->object(), h.find("Main Camera"));
  auto& other = h.find("other")->get<engine::ui::Camera>();
  struct Case {
    const engine::ui::Camera* cam;
    glm::vec3 world, screen;
  };
  // Screen z is the distance in front of the camera, so with the camera at z = -10 a point at z =
  // 5 gives 15. For the main camera (1, -2) becomes 960 + 108 and 540 - 216. The other camera has
  // half the orthographic size, so one unit is 216 pixels, measured from its own centre at (2, 1).
  const Case cases[] = {
      {main, {0, 0, 0}, {960, 540, 10}},
      {main, {1, -2, 5}, {1068, 324, 15}},
      {&other, {2, 1, 0}, {960, 540, 10}},
      {&other, {3, 1, 0}, {960 + 216, 540, 10}},
  };
  for (const Case& c : cases) {
    const glm::vec3 s = c.cam->world_to_screen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    // Feeding back the computed point, depth included, checks that the two conversions are
    // inverses of each other.
    const glm::vec3 back = c.cam->screen_to_world(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
  }
  h.find("Main Camera")->get<engine::ui::Camera>().set_enabled(false);
  EXPECT_EQ(engine::ui::Camera::main(), nullptr);  // "other" is not tagged
}

TEST_F(Values, ElementsOfACameraCanvasHaveWorldPositions) {
  h.load_fixture(scene(R"([{"id": "e", "name": "e", "transform": {"pos": [108, 216, 0]}}])"));
  h.find("Main Camera")->transform().set_position({3, -1, -10});
  // The canvas has to follow the camera, so a frame runs between moving it and reading positions.
  h.frame();
  const glm::vec3 p = h.find("e")->transform().position();
  // With 108 canvas units to one world unit, the element sits (1, 2) from the canvas centre. Added
  // to the camera at (3, -1), that gives (4, 1).
  EXPECT_NEAR(p.x, 4, 1e-4f);
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_NEAR(h.find("e")->transform().lossy_scale().x, 1 / 108.0f, 1e-6f);
}

}  // namespace
}  // namespace ui_test
