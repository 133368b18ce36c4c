#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

namespace {

std::filesystem::path content() { return testing_support::source_dir() / "tests/game/shell/content"; }

class LayoutMemory : public ::testing::Test {
 protected:
  testing_support::GameHarness h{content()};
  // Loads `scene` and lets its behaviours start (the layout is restored when the scene starts).
  void visit(const char* scene) {
    engine::SceneManager::load_scene(scene);
    h.frames(2);
  }
  glm::vec3 at(const char* name) {
    for (engine::ObjectSet set : {engine::ObjectSet::scene, engine::ObjectSet::persistent})
      for (auto* r : engine::World::get().roots(set))
        if (r->name() == name) return r->transform().local_position();
    ADD_FAILURE() << name;
    return {};
  }
};

TEST_F(LayoutMemory, FirstVisitRecordsAndRestoresThenLaterVisitsPutObjectsBack) {
  visit("Room");
  EXPECT_EQ(engine::Settings::get_int("4Room", 0), 1);
  EXPECT_FLOAT_EQ(engine::Settings::get_float("xChairRoom", -1), 100.f);
  EXPECT_EQ(at("Chair"), glm::vec3(100, 50, 0));
  const auto lines = h.log().lines();  // the count of layout objects, as a bare number
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.message == "6"; }));
  h.find("Chair")->transform().set_local_position({300, 300, 0});
  visit("Room");  // reloading restores again
  EXPECT_EQ(at("Chair"), glm::vec3(100, 50, 0));
}

TEST_F(LayoutMemory, EdgeCases) {
  visit("Room");
  struct Case {
    const char* object;
    glm::vec3 expected;
    const char* why;
  };
  const Case cases[] = {
      {"Twin", {2, 2, 0}, "objects sharing a name share the record written last"},
      {"Hidden", {5, 6, 0}, "inactive layout objects are recorded too"},
      {"Backdrop", {7, 7, 0}, "layer 8 is kept out"},
      {"Button", {8, 8, 0}, "layer 9 is kept out"},
      {"NoRect", {9, 9, 0}, "objects without a rect are not layout objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (std::string(c.object) == "Twin") {
      for (auto* r : engine::World::get().roots(engine::ObjectSet::scene)) {
        if (r->name() == "Twin") {
          EXPECT_EQ(r->transform().local_position(), c.expected);
        }
      }
    } else {
      EXPECT_EQ(at(c.object), c.expected);
    }
  }
  EXPECT_FALSE(engine::Settings::has_key("xBackdropRoom"));

  // An object that was not there at the first visit has no record: it keeps its place (instead of
  // jumping to the origin) and is recorded from then on.
  auto* late = engine::SceneObject::create("Late");
  late->transform().set_size({10, 10});
  late->transform().set_local_position({40, 40, 0});
  engine::dont_destroy_on_load(late);
  visit("Room");
  EXPECT_EQ(at("Late"), glm::vec3(40, 40, 0));
  EXPECT_FLOAT_EQ(engine::Settings::get_float("xLateRoom", 0), 40.f);
}

TEST_F(LayoutMemory, KeysHaveNoSeparatorSoAbInCAndAInBcShareARecord) {
  visit("c");
  EXPECT_EQ(at("ab"), glm::vec3(11, 12, 0));
  visit("bc");  // first visit of "bc" records "a" under the same keys
  EXPECT_EQ(at("a"), glm::vec3(21, 22, 0));
  visit("c");
  EXPECT_EQ(at("ab"), glm::vec3(21, 22, 0));
}

}  // namespace
