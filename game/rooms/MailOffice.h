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

  void BathDoor23();
  void BathDoor23n(engine::SceneObject* go);
  void tap();
  void Plant();
  void sink();
  void Coffee();
  void ChangeFrame1();
  void ChangeFrame3();
  void Phone();
  void AC();
  void Light();
  void Light1();
  void ToSelection();

  engine::Routine<> chk();

  // Read by tests and tools: the prop states (private in spirit: nothing else sets them).
  bool isPlant = false;
};

}  // namespace game
