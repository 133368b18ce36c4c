// --config values reach registered types' fields through the scene loader, and Settings read their key.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/app/Config.h"
#include "engine/core/FieldOverrides.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/ui/Fields.h"

namespace {

// Scene and configuration text give a mood by name; the table below maps the names to values.
enum class Mood { calm, wild };

}  // namespace

// The unnamed namespace is closed around this because a specialization must be declared in a
// namespace that encloses its template. It also has to come before Tuned::reflect, which uses Mood
// as a field type.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{{{Mood::calm, "calm"}, {Mood::wild, "wild"}}};
};

namespace {

// Holds one field of each kind the configuration is tried on. The defaults of speed and address
// differ from the values in the scene text (1 against 2, "default" against "scene"), so a test can
// tell which source a value came from.
struct Tuned : engine::Behaviour {
  float speed = 1;
  int count = 0;
  std::string address = "default";
  bool loud = false;
  glm::vec2 spot{};
  Mood mood = Mood::calm;
  // The configuration may not set references, so this stays null in the cases below.
  engine::Ref<engine::SceneObject> target;
  static void reflect(engine::TypeBuilder<Tuned>& t) {
    t.field("speed", &Tuned::speed).field("count", &Tuned::count).field("address", &Tuned::address);
    t.field("loud", &Tuned::loud).field("spot", &Tuned::spot).field("mood", &Tuned::mood).field("target", &Tuned::target);
  }
};

// Absent from the default scene, so a section for it must wait without any complaint until a file
// that uses it is built.
struct Elsewhere : engine::Behaviour {
  int level = 0;
  static void reflect(engine::TypeBuilder<Elsewhere>& t) { t.field("level", &Elsewhere::level); }
};

// A type whose section also holds a type-wide switch.
struct Switched : engine::Behaviour {
  int level = 0;
  static void reflect(engine::TypeBuilder<Switched>& t) { t.field("level", &Switched::level); }
};
// Shares the section name "Switched" with the type above. It has no line of its own, so a bad
// value is reported in the general wording, as an error.
const engine::Setting<bool> switched_on{"Switched", "on", true};
// Its own line replaces the general one and goes out as a warning, so a bad value here does not
// add to the error count.
const engine::Setting<int> lives{"game_rules", "lives", 3,
                                 engine::BadValueLine{engine::log::Level::warning, "Rules: lives must be a whole number; 3 it is"}};

// Leaves out count and mood, so those two show the type's defaults unless the configuration sets
// them.
constexpr const char* scene = R"([{"id": "a", "components": [{"type": "Tuned", "speed": 2, "address": "scene"}]}])";

class ConfigOverrides : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::register_type<Tuned>("Tuned");
    engine::register_type<Elsewhere>("Elsewhere");
    engine::register_type<Switched>("Switched");
  }
  // The configuration is global, so an empty document is put back for whatever test runs next.
  void TearDown() override { engine::Config::set(nlohmann::json::object()); }

  // Builds `json` with `config` in force; the one component of `type` it holds.
  template <class T>
  T& build(const char* config, const char* json = scene) {
    // The document has to be in force before the build, because fields are overridden while
    // objects are built and not afterwards.
    engine::Config::set(nlohmann::json::parse(config));
    // Cleared after the document is set and before the build, so the error counts in the tests
    // cover this build alone.
    h.log().clear();
    engine::LoadResult r = engine::SceneLoader::build_text(json, "fixture");
    // An ASSERT needs a function returning void, so a failed load is recorded here and the throw
    // below ends the test.
    EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front());
    // Recorded before the component is looked up, so TearDownRoots knows the objects even when the
    // lookup throws.
    roots.insert(roots.end(), r.roots.begin(), r.roots.end());
    T* t = r.roots.empty() ? nullptr : r.roots.front()->template get_component<T>();
    if (!t) throw std::runtime_error("the fixture has no such component");
    return *t;
  }
  // The test framework does not call this; a test calls it when it is done with what it built.
  // Clearing the list keeps a later call from destroying the same objects twice.
  void TearDownRoots() {
    for (auto* r : roots) engine::destroy_immediate(r);
    roots.clear();
  }
  testing_support::Harness h{testing_support::fixture_content()};
  std::vector<engine::SceneObject*> roots;
};

TEST_F(ConfigOverrides, EachCaseSetsTheFieldOrLeavesItWithOneLine) {
  struct Case {
    const char* name;
    const char* config;
    float speed;
    int count;
    const char* address;
    Mood mood;
    const char* error;  // the one error line expected, or nullptr for none
  };
  // An expected 2, 0, "scene" and calm is what the scene and the defaults give by themselves, so a
  // row with these values says the configuration changed nothing.
  const Case cases[] = {
      {"no document", "{}", 2, 0, "scene", Mood::calm, nullptr},
      {"good values of every kind", R"({"Tuned": {"speed": 4.5, "count": 7, "address": "https://x.example", "mood": "wild"}})",
       4.5f, 7, "https://x.example", Mood::wild, nullptr},
      {"a value the scene leaves out", R"({"Tuned": {"count": 3}})", 2, 3, "scene", Mood::calm, nullptr},
      {"wrong type", R"({"Tuned": {"speed": "fast"}})", 2, 0, "scene", Mood::calm,
       "configuration for Tuned: field \"speed\": expected a number"},
      {"out of range", R"({"Tuned": {"count": 1.5}})", 2, 0, "scene", Mood::calm,
       "configuration for Tuned: field \"count\": expected a whole number"},
      {"unknown enum name", R"({"Tuned": {"mood": "sleepy"}})", 2, 0, "scene", Mood::calm,
       "configuration for Tuned: field \"mood\""},
      {"a bad value beside a good one", R"({"Tuned": {"speed": [1], "count": 9}})", 2, 9, "scene", Mood::calm,
       "configuration for Tuned: field \"speed\""},
      {"unknown field", R"({"Tuned": {"sped": 3}})", 2, 0, "scene", Mood::calm,
       "configuration for Tuned: field \"sped\": unknown field"},
      {"references are refused", R"({"Tuned": {"target": "@a"}})", 2, 0, "scene", Mood::calm,
       "configuration for Tuned: field \"target\""},
      {"a section that is not an object", R"({"Tuned": 5})", 2, 0, "scene", Mood::calm, "must be an object"},
      {"unknown type: another reader's section", R"({"Nonesuch": {"speed": 9}, "ads": {"admob": {}}})", 2, 0, "scene",
       Mood::calm, nullptr},
      {"a type not in the scene", R"({"Elsewhere": {"level": 5}})", 2, 0, "scene", Mood::calm, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tuned& t = build<Tuned>(c.config);
    // Exact comparison is sound for these floats: 2 and 4.5 have exact binary forms.
    EXPECT_EQ(t.speed, c.speed);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(t.address, c.address);
    EXPECT_EQ(t.mood, c.mood);
    EXPECT_EQ(t.target.get(), nullptr);
    // Counts all errors, so a bad value must be reported once and a good one beside it must add
    // nothing.
    EXPECT_EQ(h.log().count(engine::log::Level::error), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_TRUE(h.log().contains(engine::log::Level::error, c.error));
    }
    TearDownRoots();
  }
}

TEST_F(ConfigOverrides, ATypeLoadedLaterGetsItsSectionAndTemplateCopiesKeepIt) {
  Elsewhere& e = build<Elsewhere>(R"({"Elsewhere": {"level": 5}})",
                                  R"([{"id": "e", "components": [{"type": "Elsewhere", "level": 1}]}])");
  EXPECT_EQ(e.level, 5);
  // A copy of a built object is a copy of its configured values.
  engine::SceneObject* copy = engine::instantiate(e.object());
  // 5 is neither the default 0 nor the 1 written in the scene, so the configured value itself was
  // copied.
  EXPECT_EQ(copy->get_component<Elsewhere>()->level, 5);
  // The copy was never added to roots, so it is destroyed by hand.
  engine::destroy_immediate(copy);
  // Files built after the document changes get the new values; nothing built earlier changes.
  Elsewhere& later = build<Elsewhere>(R"({"Elsewhere": {"level": 6}})",
                                      R"([{"id": "e", "components": [{"type": "Elsewhere", "level": 1}]}])");
  EXPECT_EQ(later.level, 6);
  // The first object is still alive because TearDownRoots has not run between the two builds.
  EXPECT_EQ(e.level, 5);
  TearDownRoots();
}

TEST_F(ConfigOverrides, SettingsReadTheirKeyOncePerDocumentAndShareASectionWithTheirType) {
  engine::Config::set(nlohmann::json::object());
  EXPECT_TRUE(switched_on.get());
  EXPECT_EQ(lives.get(), 3);

  // A type's section may hold a setting beside the type's fields: neither is reported unknown.
  Switched& s = build<Switched>(R"({"Switched": {"on": false, "level": 2}, "game_rules": {"lives": 5}})",
                                R"([{"id": "s", "components": [{"type": "Switched"}]}])");
  EXPECT_EQ(s.level, 2);
  EXPECT_FALSE(switched_on.get());
  EXPECT_EQ(lives.get(), 5);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
  TearDownRoots();

  // A refused value: the setting's own line, once for this document, and the fallback.
  engine::Config::set(nlohmann::json::parse(R"({"Switched": {"on": "no"}, "game_rules": {"lives": "many"}})"));
  h.log().clear();
  // The value is read three times, while the counts below allow one line for each setting: a
  // refusal is remembered and not reported on every read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(switched_on.get());
    EXPECT_EQ(lives.get(), 3);
  }
  EXPECT_EQ(h.log().count(engine::log::Level::error, "configuration for Switched: field \"on\": expected true or false"), 1);
  EXPECT_EQ(h.log().count(engine::log::Level::warning, "Rules: lives must be a whole number; 3 it is"), 1);
  // The refused switch is the one error; the line for lives is a warning.
  EXPECT_EQ(h.log().count(engine::log::Level::error), 1);

  // A new document is read afresh: its good values apply, removing a key restores the fallback.
  engine::Config::set(nlohmann::json::parse(R"({"game_rules": {"lives": 9}})"));
  // The refusal remembered for the document before must not outlive it.
  EXPECT_EQ(lives.get(), 9);
  engine::Config::set(nlohmann::json::object());
  EXPECT_EQ(lives.get(), 3);
  EXPECT_TRUE(switched_on.get());
}

}  // namespace
