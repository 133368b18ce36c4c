#pragma once
// Tables of per-runtime state: each case changes one piece of state and tells whether it is
// changed. The checks show that two runtimes side by side keep their own.

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "engine/core/Runtime.h"

namespace testing_support {

struct RuntimeCase {
  const char* name;
  std::function<void()> change;
  std::function<bool()> changed;
};

// Changed in this runtime: a second one does not see it and keeps its own change, and this
// runtime still has its.
inline void expect_second_runtime_starts_clean(std::span<const RuntimeCase> cases) {
  for (const RuntimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime other;
    c.change();
    ASSERT_TRUE(c.changed());
    {
      engine::Runtime::Use use(other);
      EXPECT_FALSE(c.changed());
      c.change();
      EXPECT_TRUE(c.changed());
    }
    EXPECT_TRUE(c.changed());
  }
}

// Changed in a second runtime, which starts from the initial value: this runtime never sees the
// change, and the second keeps it.
inline void expect_change_stays_in_its_runtime(std::span<const RuntimeCase> cases) {
  for (const RuntimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime other;
    {
      engine::Runtime::Use use(other);
      EXPECT_FALSE(c.changed());
      c.change();
      EXPECT_TRUE(c.changed());
    }
    EXPECT_FALSE(c.changed());
    engine::Runtime::Use use(other);
    EXPECT_TRUE(c.changed());
  }
}

}  // namespace testing_support
