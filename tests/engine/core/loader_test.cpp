/*
 * Feeds scene text to the loader and checks either the object tree it builds or the problems it
 * reports. The table tests call SceneLoader::build_text, since they need the LoadResult with its
 * problems; tests of loaded values use the harness's load_fixture and walk the roots. The instance
 * tests lean on the fixture templates test_pair, test_pairs and test_loop, whose own values appear
 * in the expectations. SetUp registers the component types before any text names them. The last
 * test loads a project of its own and then puts the fixture project back.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/app/ContentCheck.h"
#include "engine/core/Event.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"

#include <fstream>

namespace {

// Gives the loader an event to fill from the file, beside a plain number and a vector.
struct Clicker : engine::Behaviour {
  // The file may give one call as an object or several as a list; both forms occur below.
  engine::Event<> on_click;
  float speed = 0;
  glm::vec2 where{};
  static void reflect(engine::TypeBuilder<Clicker>& t) {
    t.field("on_click", &Clicker::on_click);
    t.field("speed", &Clicker::speed);
    t.field("where", &Clicker::where);
  }
};

// A behaviour that cannot work without its target.
struct Needy : engine::Behaviour {
  // The file names an object, as in "@a", and the loader takes the Probe on it; an object without
  // one is a problem.
  engine::Ref<Probe> target;
  // For a required list, being empty and holding a null entry both count as not set.
  std::vector<engine::Ref<engine::SceneObject>> spots;
  // Left unset in the cases below, where it must not be reported, because it lacks the required
  // mark.
  engine::Ref<engine::SceneObject> optional;
  static void reflect(engine::TypeBuilder<Needy>& t) {
    t.field("target", &Needy::target, engine::required);
    t.field("spots", &Needy::spots, engine::required);
    t.field("optional", &Needy::optional);
  }
};

class Loader : public ::testing::Test {
 protected:
  // Runs before each test, so the same names are registered again and again in one process.
  void SetUp() override {
    Probe::register_type();
    engine::register_type<Clicker>("Clicker");
    engine::register_type<Needy>("Needy");
  }
  // Looks at direct children only, inactive ones included, and returns the first with this name or
  // nullptr. Names are not paths: an object deeper down needs one call for each level.
  static engine::SceneObject* child(engine::SceneObject* o, std::string_view name) {
    for (engine::SceneObject* c : o->transform().children())
      if (c->name() == name) return c;
    return nullptr;
  }
  testing_support::Harness h{testing_support::fixture_content()};
};

TEST_F(Loader, EveryProblemNamesFileObjectAndField) {
  // The wanted text is a part of a problem, not all of it, so most rows give just the piece that
  // matters to them.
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
    // A fatal check, so the table stops at the first bad text that loads.
    ASSERT_FALSE(r.ok()) << c.json;
    // A file with any problem yields no roots, not even the objects that were fine.
    EXPECT_TRUE(r.roots.empty());
    bool found = false;
    // One text may raise several problems, and the wanted one need not come first.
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
  // "UI" in the file becomes layer number 5.
  EXPECT_EQ(b->layer(), 5);
  // Two numbers are enough for a position, and z is then 0.
  EXPECT_EQ(b->transform().local_position(), glm::vec3(-1624, 3, 0));
  // A scale given as two numbers gets z = 1, which leaves depth unscaled.
  EXPECT_EQ(b->transform().local_scale(), glm::vec3(-1, 1, 1));
  EXPECT_EQ(b->transform().size(), glm::vec2(200, 80));
  EXPECT_EQ(b->transform().pivot(), glm::vec2(0, 1));
  auto& c = b->get<Clicker>();
  EXPECT_FLOAT_EQ(c.speed, 2.5f);
  EXPECT_EQ(c.where, glm::vec2(4, 1.7f));
  int listened = 0;
  // A listener added in code stands beside the two calls from the file, and one invoke runs all
  // three.
  c.on_click.add_listener([&] { ++listened; });
  c.on_click.invoke();
  EXPECT_EQ(b->get<Probe>().hits, 1);
  EXPECT_EQ(b->get<Probe>().last_arg, "x");
  EXPECT_EQ(listened, 1);
  // Removes the listeners added in code but not the calls from the file: the next invoke raises
  // hits to 2 while listened stays at 1.
  c.on_click.remove_all_listeners();
  c.on_click.invoke();
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(b->get<Probe>().hits, 2);
}

TEST_F(Loader, AnInstanceBuildsItsTemplateWithTheOverridesOfTheFile) {
  auto roots = h.load_fixture(R"([
    {"prefab": "test_pair", "id": "p", "name": "Changed", "layer": 8, "transform": {"pos": [1, 2]},
     "components": {"Probe": {"number": 4}},
     "set": {"left": {"name": "L", "active": false, "transform": {"size": [5, 6]}, "components": {"Probe": {"label": "moved"}},
                      "children": [{"id": "tip", "name": "Tip", "components": [{"type": "Probe", "other": "@p/left", "peer": "@user:Probe"}]},
                                   {"name": "Unnamed"}]},
             "right": {"active": true, "components": {"Probe#1": {"label": "second", "other": "@p/left"}}}},
     "children": [{"id": "extra", "name": "Extra", "components": [{"type": "Probe", "label": "extra", "other": "@p", "peer": "@user:Probe"}]}]},
    {"prefab": "test_pair", "id": "q"},
    {"id": "user", "components": [{"type": "Probe", "label": "user", "other": "@p/right", "peer": "@p/left:Probe", "list": ["@q", "@q/left"]}]}])");
  // Only the top-level entries p, q and user are roots; extra children and the objects of a
  // template are not counted.
  ASSERT_EQ(roots.size(), 3u);
  engine::SceneObject* p = roots[0];
  engine::SceneObject* q = roots[1];
  // Root overrides; what the file leaves out keeps the template's values.
  EXPECT_EQ(p->name(), "Changed");
  // The layer is given as a number here, where the test before gave a name.
  EXPECT_EQ(p->layer(), 8);
  EXPECT_EQ(p->transform().local_position(), glm::vec3(1, 2, 0));
  // Only the position is overridden, so the template's size of 100 by 50 stands.
  EXPECT_EQ(p->transform().size(), glm::vec2(100, 50));
  EXPECT_EQ(p->get<Probe>().number, 4);
  EXPECT_EQ(p->get<Probe>().label, "pair");
  // References inside the template point inside this instance.
  engine::SceneObject* left = child(p, "L");
  engine::SceneObject* right = child(p, "Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(p->get<Probe>().other.get(), left);
  // The list must match in order as well as in content.
  EXPECT_EQ(p->get<Probe>().list, (std::vector<engine::Ref<engine::SceneObject>>{left, right}));
  EXPECT_EQ(left->get<Probe>().peer.get(), &p->get<Probe>());
  EXPECT_EQ(left->get<Probe>().label, "moved");
  EXPECT_FALSE(left->active_self());
  // The file changes the size within the same transform, and the position the template gave is
  // kept: overrides apply key by key.
  EXPECT_EQ(left->transform().local_position(), glm::vec3(-20, 0, 0));
  EXPECT_EQ(left->transform().size(), glm::vec2(5, 6));
  EXPECT_TRUE(right->active_self());
  // Both components are Probes, so they are told apart by position. "Probe#1" in the file means
  // the second, since the number counts from 0.
  ASSERT_EQ(right->components().size(), 2u);
  // The first Probe was not addressed and keeps the template's label.
  EXPECT_EQ(static_cast<Probe*>(right->components()[0].get())->label, "right");
  EXPECT_EQ(static_cast<Probe*>(right->components()[1].get())->label, "second");
  // A path in an override starts from the file's ids, so the instance's own id comes first:
  // "@p/left".
  EXPECT_EQ(static_cast<Probe*>(right->components()[1].get())->other.get(), left);
  // Extra children come after the template's and use the file's ids.
  ASSERT_EQ(p->transform().children().size(), 3u);
  // Index 2, behind the template's own left and right.
  engine::SceneObject* extra = p->transform().children()[2];
  EXPECT_EQ(extra->name(), "Extra");
  EXPECT_EQ(extra->get<Probe>().other.get(), p);
  // The user object comes later in the file than this reference to it, so references cannot be
  // resolved until the objects of the whole file exist.
  EXPECT_EQ(extra->get<Probe>().peer.get(), &roots[2]->get<Probe>());
  // Children given to an object inside the template stand under it and, like the root's extra
  // children, use the file's ids.
  ASSERT_EQ(left->transform().children().size(), 2u);
  engine::SceneObject* tip = left->transform().children()[0];
  EXPECT_EQ(tip->name(), "Tip");
  EXPECT_EQ(tip->get<Probe>().other.get(), left);
  EXPECT_EQ(tip->get<Probe>().peer.get(), &roots[2]->get<Probe>());
  EXPECT_EQ(left->transform().children()[1]->name(), "Unnamed");
  // The children were added to p's left only; the template, and so q, must not have gained them.
  EXPECT_EQ(child(q, "Left")->transform().children().size(), 0u);
  // The second instance is untouched by the first one's overrides.
  EXPECT_EQ(q->name(), "Pair");
  // The template's own 3, where p has 4.
  EXPECT_EQ(q->get<Probe>().number, 3);
  EXPECT_EQ(q->transform().local_position(), glm::vec3(10, 20, 0));
  engine::SceneObject* q_left = child(q, "Left");
  ASSERT_NE(q_left, nullptr);
  // Each instance has references into itself: q's points to q's left, not to p's.
  EXPECT_EQ(q->get<Probe>().other.get(), q_left);
  // The file reaches into instances by path.
  auto& user = roots[2]->get<Probe>();
  // The path uses ids, which is why "@p/left" below still finds the object renamed to "L".
  EXPECT_EQ(user.other.get(), right);
  EXPECT_EQ(user.peer.get(), &left->get<Probe>());
  EXPECT_EQ(user.list, (std::vector<engine::Ref<engine::SceneObject>>{q, q_left}));
}

TEST_F(Loader, TemplatesNestInstancesAndTheirCopiesRemapInsideTheCopy) {
  auto roots = h.load_fixture(R"([
    {"prefab": "test_pairs", "id": "n", "set": {"a/left": {"components": {"Probe": {"label": "deep"}}}, "b/left": {"components": {"Probe": {"label": "b-left"}}}}},
    {"id": "user", "components": [{"type": "Probe", "label": "user", "other": "@n/b/right", "peer": "@n/b/left:Probe", "list": ["prefab:test_pairs"]}]}])");
  ASSERT_EQ(roots.size(), 2u);
  // The template test_pairs holds two instances of test_pair, with the ids a and b. A path such as
  // "b/left" goes through the inner instance to an object within it.
  engine::SceneObject* n = roots[0];
  ASSERT_EQ(n->transform().children().size(), 2u);
  engine::SceneObject* a = n->transform().children()[0];
  engine::SceneObject* b = n->transform().children()[1];
  EXPECT_EQ(a->name(), "Pair");
  EXPECT_EQ(b->name(), "PairB");
  engine::SceneObject* b_left = child(b, "Left");
  engine::SceneObject* b_right = child(b, "Right");
  ASSERT_TRUE(b_left && b_right);
  // The template's own override and then the file's, on top of it.
  EXPECT_EQ(b_left->get<Probe>().number, 7);
  EXPECT_EQ(b_left->get<Probe>().label, "b-left");
  EXPECT_EQ(child(a, "Left")->get<Probe>().label, "deep");
  // The number that test_pairs sets on b's left must not reach a's left.
  EXPECT_EQ(child(a, "Left")->get<Probe>().number, 0);
  // A reference written in the outer template reaches into an inner instance and lands inside n.
  EXPECT_EQ(n->get<Probe>().other.get(), b_right);
  EXPECT_EQ(n->get<Probe>().peer.get(), &child(a, "Left")->get<Probe>());
  // A reference of the inner template stays within its own instance: b's left points to b, not to
  // a.
  EXPECT_EQ(b_left->get<Probe>().peer.get(), &b->get<Probe>());
  EXPECT_EQ(roots[1]->get<Probe>().other.get(), b_right);

  // A copy of a template built from instances points into the copy, never at the template.
  engine::SceneObject* tpl = roots[1]->get<Probe>().list.at(0).get();
  ASSERT_NE(tpl, nullptr);
  // A "prefab:" reference gives the template itself, not an instance of it.
  EXPECT_TRUE(tpl->is_template());
  engine::SceneObject* copy = engine::instantiate(*tpl);
  ASSERT_EQ(copy->transform().children().size(), 2u);
  engine::SceneObject* copy_b = copy->transform().children()[1];
  // Compared with the copy's own object; a reference that was not remapped would still hold the
  // template's pointer and fail here.
  EXPECT_EQ(copy->get<Probe>().other.get(), child(copy_b, "Right"));
  EXPECT_EQ(copy->get<Probe>().peer.get(), &child(copy->transform().children()[0], "Left")->get<Probe>());
  EXPECT_EQ(child(copy_b, "Left")->get<Probe>().number, 7);
  // Remapping reaches the nested levels too, not only the references held by the root.
  EXPECT_EQ(child(copy_b, "Left")->get<Probe>().peer.get(), &copy_b->get<Probe>());
}

TEST_F(Loader, EveryInstanceProblemNamesFileObjectAndField) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // Some rows hinge on small rules. "Probe#2" counts from 0, so the message speaks of Probe number
  // 3. "@left" inside an override fails because ids are looked up in the file, where the object is
  // "p/left". An id may not contain a slash, since a slash separates the steps of a path. A
  // template that contains itself must be reported instead of being expanded without end.
  const Case cases[] = {
      {R"([{"prefab": "no_such", "id": "p"}])", "fixture: object \"p\": field \"prefab\": prefabs/no_such.json: missing asset"},
      {R"([{"prefab": "../test_pair", "id": "p"}])", "object \"p\": field \"prefab\": expected the plain name"},
      {R"([{"prefab": "test_pair", "id": "p", "wings": 1}])", "object \"p\": field \"wings\": unknown key"},
      {R"([{"prefab": "test_pair", "id": "p", "set": {"ghost": {"active": false}}}])",
       "object \"p\": field \"set.ghost\": template \"test_pair\" has no object with id \"ghost\""},
      {R"([{"prefab": "test_pair", "id": "p", "set": {"left": {"children": {}}}}])", "object \"p/left\": field \"children\": expected a list"},
      {R"([{"prefab": "test_pair", "id": "p", "set": {"left": {"children": [{"id": "tip"}, {"id": "tip"}]}}}])",
       "object \"tip\": field \"id\": duplicate id"},
      {R"([{"prefab": "test_pair", "id": "p", "components": {"Clicker": {"speed": 1}}}])",
       "object \"p\": field \"components.Clicker\": 'Pair' of template \"test_pair\" has no Clicker"},
      {R"([{"prefab": "test_pair", "id": "p", "set": {"right": {"components": {"Probe#2": {"label": "x"}}}}}])",
       "field \"components.Probe#2\": 'Right' of template \"test_pair\" has no Probe number 3"},
      {R"([{"prefab": "test_pair", "id": "p", "components": {"Probe#x": {}}}])", "field \"components.Probe#x\": expected \"Type\" or \"Type#n\""},
      {R"([{"prefab": "test_pair", "id": "p", "components": [{"type": "Probe"}]}])", "field \"components\": expected an object keyed by component type"},
      {R"([{"prefab": "test_pair", "id": "p", "components": {"Probe": {"number": "many"}}}])",
       "fixture: object \"p\": field \"Probe.number\": expected a number"},
      {R"([{"prefab": "test_pair", "id": "p", "set": {"left": {"components": {"Probe": {"other": "@left"}}}}}])",
       "fixture: object \"p/left\": field \"Probe.other\": no object with id \"left\""},
      {R"([{"prefab": "test_pair", "id": "p"}, {"id": "u", "components": [{"type": "Probe", "other": "@p/ghost"}]}])",
       "object \"u\": field \"Probe.other\": no object with id \"p/ghost\""},
      {R"([{"prefab": "test_pair", "id": "p"}, {"prefab": "test_pair", "id": "p"}])", "object \"p\": field \"id\": duplicate id"},
      {R"([{"id": "a/b"}])", "object \"a/b\": field \"id\": an id may not contain '/'"},
      {R"([{"prefab": "test_loop", "id": "l"}])", "object \"l/again\" (prefabs/test_loop.json): field \"prefab\": template \"test_loop\" contains an instance of itself"},
      {R"([{"prefab": "test_pair", "id": "p", "components": {"Probe": {"type": "Clicker"}}}])", "field \"Probe.type\": the type of a template's component cannot change"},
  };
  for (const Case& c : cases) {
    engine::LoadResult r = engine::SceneLoader::build_text(c.json, "fixture");
    ASSERT_FALSE(r.ok()) << c.json;
    // As with plain objects, one bad override costs the whole file and not just its instance.
    EXPECT_TRUE(r.roots.empty());
    bool found = false;
    for (const auto& p : r.problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << "wanted: " << c.problem << "\ngot: " << (r.problems.empty() ? "" : r.problems[0]);
  }
  // "Pair" is the name of the template's root, so an instance left over from a failed file would
  // be found under it.
  EXPECT_EQ(engine::SceneObject::find("Pair"), nullptr);
}

TEST_F(Loader, ARequiredReferenceLeftEmptyFailsTheFile) {
  struct Case {
    const char* json;
    const char* problem;  // nullptr: loads
  };
  // The first row sets both required fields and omits the optional one, and it must load. The
  // others leave out the target, set it to null, give an empty list, and put a null into a list
  // that also has a good entry.
  const Case cases[] = {
      {R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Needy", "target": "@a", "spots": ["@a"]}]}])", nullptr},
      {R"([{"id": "a", "components": [{"type": "Needy", "spots": ["@a"]}]}])",
       "fixture: object \"a\": field \"Needy.target\": a required reference is not set"},
      {R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Needy", "target": null, "spots": ["@a"]}]}])",
       "object \"a\": field \"Needy.target\": a required reference is not set"},
      {R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Needy", "target": "@a", "spots": []}]}])",
       "field \"Needy.spots\": a required reference is not set"},
      {R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Needy", "target": "@a", "spots": ["@a", null]}]}])",
       "field \"Needy.spots\": a required reference is not set"},
  };
  for (const Case& c : cases) {
    engine::LoadResult r = engine::SceneLoader::build_text(c.json, "fixture");
    if (!c.problem) {
      EXPECT_TRUE(r.ok()) << c.json << "\n" << (r.problems.empty() ? "" : r.problems[0]);
      // The objects that loaded are live, and the following rows use the same id, so they are
      // removed before going on.
      for (auto* o : r.roots) engine::destroy_immediate(o);
      continue;
    }
    // Exactly one problem: the required field that is set and the optional one left out must add
    // none.
    ASSERT_EQ(r.problems.size(), 1u) << c.json;
    EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << "wanted: " << c.problem << "\ngot: " << r.problems[0];
  }
}

TEST_F(Loader, TheContentCheckNamesAMissingRequiredReference) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("playrooms_required_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // Each of these streams closes at the end of its statement, so the files are complete when the
  // project is loaded.
  std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "room", "file": "scenes/room.json"}]})";
  std::ofstream(dir / "scenes/room.json") << R"([{"id": "drag", "components": [{"type": "Needy", "spots": ["@drag"]}]}])";
  ASSERT_TRUE(engine::Project::load(dir));
  // Takes no argument: it checks the project loaded just above and finds the scene through the
  // list in build.json.
  const engine::CheckReport report = engine::check_content();
  std::filesystem::remove_all(dir);
  // The loaded project is global, so the fixture content is put back for the tests that follow.
  // The report holds its own texts and does not need the deleted folder.
  engine::Project::load(testing_support::fixture_content());
  ASSERT_EQ(report.problems.size(), 1u);
  // Compared whole, unlike in the tables above: the file must be given as build.json writes it,
  // relative to the project folder. Spots refers to its own object and is therefore set, which
  // leaves target as the only problem.
  EXPECT_EQ(report.problems[0], "scenes/room.json: object \"drag\": field \"Needy.target\": a required reference is not set");
}

}  // namespace
