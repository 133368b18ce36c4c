#pragma once
// The mail office's room controller: bathroom door, tape recorder, plant, sink, tea machine, two
// picture frames (the first counts towards "panda_frame"), phone, air conditioner and two lights.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class MailOffice : public engine::Behaviour {
 public:
  engine::Sprite happy, sad;

  static void reflect(engine::TypeBuilder<MailOffice>& t);
  void start() override;

  // The office's own press; the others forward to its props (see reflect).
  void Plant();

  engine::Routine<> chk();

  // Read by tests and tools: the prop states (private in spirit: nothing else sets them).
  bool isPlant = false;
};

}  // namespace game
