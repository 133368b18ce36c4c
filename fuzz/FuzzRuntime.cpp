// Every harness works in one engine runtime, made before the first input and dropped at exit.
#include "engine/core/Runtime.h"

namespace {
engine::Runtime runtime;
}  // namespace
