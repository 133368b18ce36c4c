/*
 * Checks that each runtime keeps its own copy of per-runtime values, its own world and its own log
 * captures. A Use makes a runtime current for one scope, and the globals below then read and write
 * that runtime's values. Dropping a runtime must destroy its objects while its values can still be
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

engine::PerRuntime<int> counter{-1};
engine::PerRuntime<std::vector<std::string>> dropped_log;  // lives in the runtime under test
std::vector<std::string> teardown_seen;                     // outlives it, for the checks

struct Noisy {
  std::string name;
  ~Noisy() { teardown_seen.push_back("drop " + name); }
};
// Destroying the temporaries here already writes to teardown_seen, so that must be defined first,
// and it is cleared before the check.
engine::PerRuntime<Noisy> first_noisy{Noisy{"first"}}, second_noisy{Noisy{"second"}};

// On destroy, it reads a per-runtime value: the world's objects go before any state does.
class Watcher : public engine::Behaviour {
 public:
  void on_destroy() override { teardown_seen.push_back("on_destroy sees " + std::to_string(*counter)); }
};

TEST(Runtime, EachRuntimeHasItsOwnValuesMadeFromTheInitialOne) {
  EXPECT_EQ(*counter, -1);
  counter = 5;
  {
    engine::Runtime other;
    EXPECT_EQ(&engine::Runtime::current(), engine::Runtime::current_or_null());
    EXPECT_NE(&engine::Runtime::current(), &other);  // made while another is current: not taken
    {
      engine::Runtime::Use use(other);
      EXPECT_EQ(*counter, -1);
      counter = 9;
      EXPECT_NE(counter.find(), nullptr);
    }
    EXPECT_EQ(*counter, 5);
    // Declared after other, so it ends first and the earlier runtime is current again when other
    // is dropped.
    engine::Runtime::Use use(other);
    EXPECT_EQ(*counter, 9);
  }
  EXPECT_EQ(*counter, 5);  // dropping the other runtime left this one alone
}

TEST(Runtime, DroppingItDestroysTheWorldFirstThenStateNewestFirst) {
  engine::register_type<Watcher>("RuntimeTestWatcher");
  teardown_seen.clear();
  {
    engine::Runtime r;
    engine::Runtime::Use use(r);
    // Null until first used in this runtime. The two reads below make first, then second, so they
    // drop in reverse.
    EXPECT_EQ(counter.find(), nullptr);
    (void)first_noisy->name;
    (void)second_noisy->name;
    // Watcher later reads this 3 although the Use has ended by then: the runtime's own values are
    // in reach during its teardown.
    counter = 3;
    auto* o = engine::SceneObject::create("watched");
    o->add_component<Watcher>();
    EXPECT_EQ(engine::World::get().roots(engine::ObjectSet::scene).size(), 1u);
  }
  EXPECT_EQ(teardown_seen, (std::vector<std::string>{"on_destroy sees 3", "drop second", "drop first"}));
}

TEST(Runtime, ACaptureTakesTheLinesOfItsOwnRuntime) {
  engine::log::Capture mine;
  engine::Runtime other;
  {
    engine::Runtime::Use use(other);
    engine::log::Capture theirs;
    engine::log::info("in the other runtime");
    EXPECT_TRUE(theirs.contains("in the other runtime"));
  }
  engine::log::info("in this runtime");
  EXPECT_FALSE(mine.contains("in the other runtime"));
  EXPECT_TRUE(mine.contains("in this runtime"));
}

}  // namespace
