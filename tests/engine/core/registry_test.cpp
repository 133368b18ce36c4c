/*
 * Checks that copying an object tree carries over its fields, points references within the tree at
 * the copies and starts private state afresh, and that a type name can belong to one class alone.
 * The copy tests set up a Harness, register Probe, load a JSON fixture and then compare what
 * instantiate returns with the object it was given. The last test makes a whole engine start and
 * reports back through a process exit code.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/app/Engine.h"
#include "engine/core/World.h"

using engine::SceneObject;

namespace {

TEST(TemplateCopy, FieldsCopiedReferencesRemappedPrivateStateEmpty) {
  testing_support::Harness h{testing_support::fixture_content()};
  Probe::register_type();
  auto roots = h.load_fixture(R"([
    {"id": "outside"},
    {"id": "tpl", "active": true, "transform": {"pos": [5, 6]},
     "components": [{"type": "Probe", "label": "root", "number": 7, "other": "@kid", "peer": "@kid:Probe",
                     "list": ["@kid", "@outside"]}],
     "children": [{"id": "kid", "components": [{"type": "Probe", "label": "kid", "other": "@tpl"}]}]}])");
  SceneObject* tpl = roots[1];
  // With 9 in the source, the 0 expected from the copy shows that hits is not carried over.
  tpl->get<Probe>().hits = 9;
  SceneObject* copy = engine::instantiate(*tpl);
  ASSERT_NE(copy, tpl);
  auto& p = copy->get<Probe>();
  SceneObject* kid_copy = copy->transform().child(0);
  EXPECT_EQ(p.label, "root");
  EXPECT_EQ(p.number, 7);
  EXPECT_EQ(p.hits, 0);
  EXPECT_EQ(p.other.get(), kid_copy);
  EXPECT_EQ(p.peer.get(), &kid_copy->get<Probe>());
  EXPECT_EQ(p.list[0].get(), kid_copy);
  EXPECT_EQ(p.list[1].get(), roots[0]);  // outside the copied tree: unchanged
  // The kid refers up to the root of the copied tree, so references must be remapped in both
  // directions, not just from parent to child.
  EXPECT_EQ(kid_copy->get<Probe>().other.get(), copy);
  EXPECT_EQ(copy->transform().position(), glm::vec3(5, 6, 0));
  EXPECT_TRUE(copy->active_in_hierarchy());

  SceneObject* parent = SceneObject::create("parent");
  parent->transform().set_local_position({100, 0, 0});
  // The position given to instantiate is a world position: under a parent at x = 100 the copy must
  // still stand at (1, 1, 0), where a local reading would put it at (101, 1, 0).
  SceneObject* placed = engine::instantiate(*tpl, glm::vec3(1, 1, 0), parent);
  EXPECT_EQ(placed->parent(), parent);
  EXPECT_EQ(placed->transform().position(), glm::vec3(1, 1, 0));
}

TEST(TemplateCopy, PrefabTemplatesNeverWakeButTheirCopiesDo) {
  testing_support::Harness h{testing_support::fixture_content()};
  Probe::register_type();
  probe_calls().clear();
  auto roots = h.load_fixture(R"([{"id": "holder", "components": [{"type": "Probe", "label": "holder", "other": "prefab:test_note"}]}])");
  SceneObject* tpl = roots[0]->get<Probe>().other.get();
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->is_template());
  EXPECT_FALSE(tpl->active_in_hierarchy());
  EXPECT_EQ(SceneObject::find("test_note"), nullptr);
  // Drops whatever the load recorded, so that the exact comparison below sees the calls of the
  // copy alone.
  probe_calls().clear();
  SceneObject* copy = engine::instantiate(*tpl);
  // No frame runs in between, so both calls must happen inside instantiate, awake before
  // on_enable.
  EXPECT_EQ(probe_calls(), (std::vector<std::string>{"note:awake", "note:on_enable"}));
  EXPECT_EQ(SceneObject::find("test_note"), copy);
}

}  // namespace

namespace {

struct FirstDoor : engine::Behaviour {};
struct SecondDoor : engine::Behaviour {};

// Run in a child process: the registry is process-wide and would refuse every later start.
TEST(RegistryDeathTest, ASecondClassUnderATakenNameStopsTheStart) {
  // EXPECT_EXIT matches the message against the child's stderr, which is why console logging is
  // switched on first.
  EXPECT_EXIT(
      {
        engine::log::set_console(true);
        engine::register_type<FirstDoor>("Door");
        engine::register_type<FirstDoor>("Door");  // the same class again is harmless
        const bool before = engine::registration_problems().empty();
        engine::register_type<SecondDoor>("Door");
        engine::EngineOptions o;
        o.content = testing_support::fixture_content();
        o.data_dir = std::filesystem::temp_directory_path() / "playrooms-registry-death";
        o.headless = true;
        o.render = false;
        const bool started = engine::Engine::start(o);
        const engine::TypeInfo* door = engine::find_type("Door");
        const bool first_kept = door && door->type == std::type_index(typeid(FirstDoor));
        std::exit(before && !started && first_kept ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "Cannot start: Type name \"Door\" is registered by two classes");
}

}  // namespace
