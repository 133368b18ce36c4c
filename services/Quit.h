#pragma once
// Quitting: the game asks, the main loop reads the flag and ends after the current frame.

#include "engine/core/Log.h"

namespace services {

class Quit {
 public:
  void request_quit() {
    if (!requested_) engine::log::info("Quit requested");
    requested_ = true;
  }
  bool quit_requested() const { return requested_; }

 private:
  bool requested_ = false;
};

}  // namespace services
