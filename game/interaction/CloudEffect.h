#pragma once
// A cloud that drifts from (`initialx`, `initialy`) to world (`finalx`, `finaly`) in `time`
// seconds, jumps back and drifts again, for as long as its scene lives.

#include "engine/core/Registry.h"

namespace game {

class CloudEffect : public engine::Behaviour {
 public:
  float finalx = 0;
  float finaly = 0;
  float initialx = 0;
  float initialy = 0;
  float time = 1;

  static void reflect(engine::TypeBuilder<CloudEffect>& t);
  void start() override;
  engine::Routine<> drift();
};

}  // namespace game
