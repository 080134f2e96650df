#include "core/instance_name.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(InstanceObjectName, IsTheSessionsNameForTheHashOfThePath) {
  // FNV-1a's published values: the empty input and "a".
  EXPECT_EQ(InstanceObjectName("", "lock"), "Local\\Fenwisp-cbf29ce484222325-lock");
  EXPECT_EQ(InstanceObjectName("a", "window"), "Local\\Fenwisp-af63dc4c8601ec8c-window");
}

}  // namespace
}  // namespace fenwisp
