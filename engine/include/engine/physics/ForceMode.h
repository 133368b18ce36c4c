#pragma once
// How a force given to a rigid body is applied.

namespace engine {

enum class ForceMode {
  force,    // newtons, applied over the next fixed step (velocity changes by F / mass * step)
  impulse,  // newton-seconds, applied at once (velocity changes by I / mass)
};

}  // namespace engine
