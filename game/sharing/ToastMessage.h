#pragma once
// Short system toasts, shown by the device's toast facility.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

class ToastMessage : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<ToastMessage>> Instance;
  std::string toastString;  // the text of the toast being shown

  static void reflect(engine::TypeBuilder<ToastMessage>& t);
  void awake() override;
  void ShowToastMessage(std::string text);
};

}  // namespace game
