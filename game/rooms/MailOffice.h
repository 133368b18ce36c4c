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
  std::vector<engine::Ref<engine::SceneObject>> musicNotes;
  engine::Ref<engine::SceneObject> TapBtn;
  engine::Sprite happy, sad;
  engine::Ref<engine::SceneObject> Tea;
  engine::Ref<engine::ui::Image> Cup;
  engine::Sprite FillCup, EmptyCup;
  std::vector<engine::Sprite> frames1, frames3;

  static void reflect(engine::TypeBuilder<MailOffice>& t);
  void start() override;
  void update() override;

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
  engine::Routine<> TapRecorder();
  engine::Routine<> sinkTimer(engine::SceneObject* go);
  engine::Routine<> TeaComplete();
  engine::Routine<> StopReceiver(engine::SceneObject* go);

  // Read by tests and tools: the prop states (private in spirit: nothing else sets them).
  bool radio = false;
  bool isPlant = false, isSink = false, isAC = false, isLight = false, isLight1 = false;
  engine::Ref<engine::SceneObject> temp;

 private:
  engine::RoutineId cr = 0;
};

}  // namespace game
