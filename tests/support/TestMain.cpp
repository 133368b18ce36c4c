// The main of every test program: each test runs in a runtime of its own, made before its fixture
// and dropped after it, so no state carries from one test to the next.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

class RuntimePerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { runtime_ = std::make_unique<engine::Runtime>(); }
  void OnTestEnd(const testing::TestInfo&) override { runtime_.reset(); }
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
  return RUN_ALL_TESTS();
}
