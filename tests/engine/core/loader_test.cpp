#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/Event.h"

namespace {

struct Clicker : engine::Behaviour {
  engine::Event<> on_click;
  float speed = 0;
  glm::vec2 where{};
  static void reflect(engine::TypeBuilder<Clicker>& t) {
    t.field("on_click", &Clicker::on_click);
    t.field("speed", &Clicker::speed);
    t.field("where", &Clicker::where);
  }
};

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::register_type();
    engine::register_type<Clicker>("Clicker");
  }
  testing_support::Harness h{testing_support::fixture_content()};
};

TEST_F(Loader, EveryProblemNamesFileObjectAndField) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {R"([{"id": "a", "components": [{"type": "Nope"}]}])", "fixture: object \"a\": unknown type \"Nope\""},
      {R"([{"id": "a", "components": [{"type": "Probe", "colour": 1}]}])", "object \"a\": field \"Probe.colour\": unknown field"},
      {R"([{"id": "a", "components": [{"type": "Probe", "number": "seven"}]}])", "field \"Probe.number\": expected a number"},
      {R"([{"id": "a", "components": [{"type": "Probe", "number": 1.5}]}])", "field \"Probe.number\": expected a whole number"},
      {R"([{"id": "a", "components": [{"type": "Probe", "other": "@ghost"}]}])", "field \"Probe.other\": no object with id \"ghost\""},
      {R"([{"id": "a", "components": [{"type": "Probe", "peer": "@b"}]}, {"id": "b"}])", "'b' has no component of the field's type"},
      {R"([{"id": "a"}, {"id": "a"}])", "object \"a\": field \"id\": duplicate id"},
      {R"([{"id": "a", "tag": "nonsense"}])", "field \"tag\": unknown tag \"nonsense\""},
      {R"([{"id": "a", "layer": "Nowhere"}])", "field \"layer\": unknown layer"},
      {R"([{"id": "a", "transform": {"pos": [1]}}])", "field \"transform.pos\": expected a list of 2 or 3 numbers"},
      {R"([{"id": "a", "wings": 2}])", "field \"wings\": unknown key"},
      {R"([{"id": "a", "components": [{"type": "Probe", "other": "prefab:missing_one"}]}])", "prefabs/missing_one.json: missing asset"},
      {R"([{"id": "a", "components": [{"type": "Probe", "other": "prefab:../x"}]}])", "is not a plain name"},
      {R"([{"id": "a", "components": [{"type": "Clicker", "on_click": {"target": "@a", "call": "Probe.Hit"}}]}])",
       "target 'a' has no Probe"},
      {R"([{"id": "a", "components": [{"type": "Clicker", "on_click": {"target": "@a", "call": "Clicker.Fly"}}]}])",
       "Clicker has no operation \"Fly\""},
      {R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Clicker", "on_click": {"target": "@a", "call": "Probe.Say", "arg": 3}}]}])",
       "argument: expected a string"},
      {"[{\"id\": \"a\",\n \"name\": }]", "fixture: malformed JSON at line 2"},
  };
  for (const Case& c : cases) {
    engine::LoadResult r = engine::SceneLoader::build_text(c.json, "fixture");
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_TRUE(r.roots.empty());
    bool found = false;
    for (const auto& p : r.problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << "wanted: " << c.problem << "\ngot: " << (r.problems.empty() ? "" : r.problems[0]);
  }
  EXPECT_EQ(engine::SceneObject::find("a"), nullptr);  // nothing of a failed file is left
}

TEST_F(Loader, ValuesAndPersistentCallsLoadAndRun) {
  auto roots = h.load_fixture(R"(// comments are allowed
    [{"id": "btn", "name": "Button", "layer": "UI", "transform": {"pos": [-1624, 3], "rot": 90, "scale": [-1, 1], "size": [200, 80], "pivot": [0, 1]},
      "components": [{"type": "Probe", "label": "btn"},
                     {"type": "Clicker", "speed": 2.5, "where": [4, 1.7],
                      "on_click": [{"target": "@btn", "call": "Probe.Hit"}, {"target": "@btn", "call": "Probe.Say", "arg": "x"}]}]}])");
  ASSERT_EQ(roots.size(), 1u);
  engine::SceneObject* b = roots[0];
  EXPECT_EQ(b->layer(), 5);
  EXPECT_EQ(b->transform().local_position(), glm::vec3(-1624, 3, 0));
  EXPECT_EQ(b->transform().local_scale(), glm::vec3(-1, 1, 1));
  EXPECT_EQ(b->transform().size(), glm::vec2(200, 80));
  EXPECT_EQ(b->transform().pivot(), glm::vec2(0, 1));
  auto& c = b->get<Clicker>();
  EXPECT_FLOAT_EQ(c.speed, 2.5f);
  EXPECT_EQ(c.where, glm::vec2(4, 1.7f));
  int listened = 0;
  c.on_click.add_listener([&] { ++listened; });
  c.on_click.invoke();
  EXPECT_EQ(b->get<Probe>().hits, 1);
  EXPECT_EQ(b->get<Probe>().last_arg, "x");
  EXPECT_EQ(listened, 1);
  c.on_click.remove_all_listeners();
  c.on_click.invoke();
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(b->get<Probe>().hits, 2);
}

}  // namespace
