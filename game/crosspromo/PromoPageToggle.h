#pragma once
// Opens and closes a promo page (the more-apps page) from buttons.

#include "engine/core/Registry.h"

namespace game {

class PromoPageToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> page;
  static void reflect(engine::TypeBuilder<PromoPageToggle>& t);
  void Open();
  void Close();
};

}  // namespace game
