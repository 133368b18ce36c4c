// Every benchmark program works in one engine runtime, made before main and dropped after it.
#include "engine/core/Runtime.h"

namespace {
engine::Runtime runtime;
}  // namespace
