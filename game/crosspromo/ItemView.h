#pragma once
// One row of the more-apps page: the app's picture, its name and its button.

#include "engine/core/Registry.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game::Mirelo::MoreAppsPage {

class ItemView : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> appName;
  engine::Ref<engine::ui::Button> btn;
  static void reflect(engine::TypeBuilder<ItemView>& t);
};

}  // namespace game::Mirelo::MoreAppsPage
