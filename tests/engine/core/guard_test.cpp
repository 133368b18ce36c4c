/*
 * Checks that engine::guarded contains exceptions and that engine::Random keeps its range and seed
 * rules. The guard test runs failing callables against a Probe loaded from a small scene, first
 * with no report hook and then with one. The random test works through static calls on one shared
 * generator, so each seed call fixes what the later draws return.
 */
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"

namespace {

TEST(Guard, CatchesLogsReportsAndKeepsEarlierChanges) {
  testing_support::Harness h{testing_support::fixture_content()};
  Probe::register_type();
  auto roots = h.load_fixture(R"([{"id": "door", "components": [{"type": "Probe"}]}])");
  auto& p = roots[0]->get<Probe>();
  std::vector<std::pair<std::string, std::string>> reports;

  // No hook installed: the failure is only logged.
  EXPECT_FALSE(engine::guarded(p, "UnlockThisRoom", [&] { throw std::runtime_error("no door"); }));
  // The message names the object by its id, then the component type, then the place passed in.
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Exception in 'door' (Probe) at UnlockThisRoom: no door"));

  // The hook writes into the local vector by reference, so it has to be cleared before the vector
  // goes out of scope.
  engine::set_exception_report_hook([&](const std::string& m, const std::string& place) { reports.emplace_back(m, place); });
  int flag = 0;
  const bool ok = engine::guarded(p, engine::place_of(p, "Door1"), [&] {
    flag = 1;  // changed before the failure: stays changed
    // Using an empty Ref throws instead of following a null pointer, so the second assignment to
    // flag is never reached and flag stays 1.
    engine::Ref<engine::SceneObject> empty;
    empty->set_active(false);
    flag = 2;
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "the reference is not set");
  EXPECT_EQ(reports[0].second, "Probe : Door1()");
  EXPECT_TRUE(engine::guarded(p, "x", [] {}));
  engine::clear_exception_report_hook();
}

TEST(RandomNumbers, IntRangesAreHalfOpenFloatRangesInclusiveAndSeedsRepeat) {
  engine::Random::seed(7);
  std::set<int> ints;
  // The bounds start inverted, so the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    ints.insert(engine::Random::range(0, 3));
    const float f = engine::Random::range(2.f, 2.5f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 2.5f);
  }
  // With 4000 draws over three values, a missing value is practically impossible, and a 3 would
  // show that the upper bound was included.
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(engine::Random::range(5, 5), 5);
  // An inverted range gives back its first bound instead of failing.
  EXPECT_EQ(engine::Random::range(5, 2), 5);
  engine::Random::seed(99);
  const int a = engine::Random::range(0, 1000000);
  engine::Random::seed(99);
  EXPECT_EQ(engine::Random::range(0, 1000000), a);
}

}  // namespace
