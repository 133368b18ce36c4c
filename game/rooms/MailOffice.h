#pragma once
// The mail office's room controller: bathroom door, tape recorder, plant, sink, tea machine, two
// picture frames (the first counts towards "panda_frame"), phone, air conditioner and two lights,
// each forwarded to its prop; the office has no mechanics of its own.

#include "engine/core/Registry.h"

namespace game {

class MailOffice : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<MailOffice>& t);
  void start() override;
};

}  // namespace game
