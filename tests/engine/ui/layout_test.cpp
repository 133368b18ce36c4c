// Stacking children in rows and columns.

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace ui_test {
namespace {

struct LayoutCase {
  const char* name;
  const char* group;  // LayoutGroup fields
  std::vector<glm::vec2> positions;  // of the three children, in the group's local units
  glm::vec2 size;                    // of the group afterwards
};

class Layout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// A 400 x 300 group centred on its pivot; children of 100 x 50 (the second one scaled by 2 and
// the third one pivoted at its top left).
TEST_P(Layout, PlacesTheChildren) {
  const LayoutCase& c = GetParam();
  h.load_fixture(scene(std::string(R"([{"id": "g", "name": "g", "transform": {"size": [400, 300]},
      "components": [{"type": "LayoutGroup", )") + c.group + R"(}],
      "children": [
        {"id": "a", "name": "a", "transform": {"size": [100, 50]}},
        {"id": "skip", "name": "skip", "active": false, "transform": {"size": [100, 50]}},
        {"id": "b", "name": "b", "transform": {"size": [100, 50], "scale": 2}},
        {"id": "c", "name": "c", "transform": {"size": [100, 50], "pivot": [0, 1]}}]}])"));
  h.frame();
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 p = h.find("g")->transform().find(names[i])->transform().local_position();
    EXPECT_NEAR(p.x, c.positions[i].x, 1e-3f) << names[i];
    EXPECT_NEAR(p.y, c.positions[i].y, 1e-3f) << names[i];
  }
  EXPECT_EQ(h.find("g")->transform().size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        // Column from the top left inside padding 10 (left 10, top 10), spacing 5.
        LayoutCase{"column", R"("padding": 10, "spacing": 5)", {{-140, 115}, {-90, 35}, {-190, -20}}, {400, 300}},
        // Row, centred both ways: 100 + 200 + 100 + 2 * 10 = 420 wide, so it overhangs by 10 a side.
        LayoutCase{"row",
                   R"("direction": "horizontal", "spacing": 10, "child_alignment": "middle_center")",
                   {{-160, 0}, {0, 0}, {110, 25}},
                   {400, 300}},
        // Column that resizes itself to its children: 50 + 100 + 50 + padding 20 + 20.
        LayoutCase{"fitted", R"("padding": [0, 0, 20, 20], "fit_content": true, "child_alignment": "upper_right")",
                   {{150, 75}, {100, 0}, {100, -50}},
                   {400, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui_test
