// engine::net reachability: the forced value and the --config names. The system answer with only
// loopback is checked in PingTest.cpp (it needs a private network namespace).

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"

namespace {

using engine::net::Reachability;

TEST(Reachability, AForcedValueWinsUntilCleared) {
  // Taken before anything is forced, so the last check can show that clearing brings back this
  // same answer, whatever network the machine running the test has.
  const Reachability system = engine::net::reachability();
  engine::net::force_reachability(Reachability::none);
  EXPECT_EQ(engine::net::reachability(), Reachability::none);
  engine::net::force_reachability(Reachability::reachable);
  EXPECT_EQ(engine::net::reachability(), Reachability::reachable);
  EXPECT_EQ(engine::net::forced_reachability(), Reachability::reachable);
  // An empty optional clears the force; it is not a third forced value.
  engine::net::force_reachability(std::nullopt);
  EXPECT_EQ(engine::net::forced_reachability(), std::nullopt);
  EXPECT_EQ(engine::net::reachability(), system);
}

TEST(Reachability, EachRuntimeForcesItsOwn) {
  engine::net::force_reachability(Reachability::none);
  engine::Runtime other;
  {
    // The inner scope matters: when `use` ends, the test's first runtime is current again, and its
    // own `none` must have survived the `reachable` forced in `other`.
    engine::Runtime::Use use(other);
    EXPECT_EQ(engine::net::forced_reachability(), std::nullopt);
    engine::net::force_reachability(Reachability::reachable);
  }
  EXPECT_EQ(engine::net::forced_reachability(), Reachability::none);
  // Declared after `other`, so it is destroyed first and the runtime outlives its use.
  engine::Runtime::Use use(other);
  EXPECT_EQ(engine::net::forced_reachability(), Reachability::reachable);
}

TEST(Reachability, ConfigNames) {
  struct Case {
    const char* name;
    std::optional<Reachability> value;
  };
  // Names match exactly: "Online" differs from "online" only in case and yields no value, as do
  // empty and unknown names.
  const Case cases[] = {
      {"offline", Reachability::none},
      {"online", Reachability::reachable},
      {"Online", std::nullopt},
      {"", std::nullopt},
      {"wifi", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::net::reachability_from_name(c.name), c.value) << c.name;
}

}  // namespace
