/*
 * Reports progress when an achievement key is set, then puts a randomly picked sprite on an image
 * of the pressed object or of its first child.
 */
#include "game/props/PictureFrame.h"

#include "engine/core/Children.h"
#include "engine/ui/Image.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

void PictureFrame::reflect(engine::TypeBuilder<PictureFrame>& t) {
  t.field("operation", &PictureFrame::operation)
      .field("pictures", &PictureFrame::pictures)
      .field("achievement", &PictureFrame::achievement)
      .field("on_child", &PictureFrame::on_child);
}

void PictureFrame::press(engine::SceneObject& frame) {
  if (!achievement.empty()) (*AchievementUpdater::Instance)->Add(achievement, 50);
  const engine::Sprite& picture = rooms::pick(pictures);  // picked before the image is looked up
  // Bound by reference so that the assignment below changes the component's own sprite.
  auto& image = on_child ? engine::child_component<engine::ui::Image>(frame, 0) : frame.get<engine::ui::Image>();
  image.sprite = picture;
}

}  // namespace game
