// Two runtimes side by side: each has its own running services, started and stopped on its own.

#include <memory>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Runtime.h"
#include "services/Runtime.h"

namespace {

using services::testing::TempDir;

services::Services& install_in(const TempDir& dir) {
  services::ServiceConfig config;
  config.data_dir = dir.path();
  return services::install(std::make_unique<services::Services>(config));
}

TEST(ServicesRuntime, EachRuntimeRunsItsOwnServices) {
  TempDir dir_a, dir_b;
  engine::Runtime other;
  services::Services& a = install_in(dir_a);
  {
    engine::Runtime::Use use(other);
    EXPECT_FALSE(services::running());
    EXPECT_THROW(services::current(), std::logic_error);
    services::Services& b = install_in(dir_b);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&services::current(), &b);
  }
  EXPECT_EQ(&services::current(), &a);
  services::stop();
  EXPECT_FALSE(services::running());
  engine::Runtime::Use use(other);
  EXPECT_TRUE(services::running());  // stopping one runtime's services left the other's running
}

}  // namespace
