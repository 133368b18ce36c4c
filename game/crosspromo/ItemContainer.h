#pragma once
// One promoted app as a promo shows it: its picture, its name (more-apps page) and its store action.

#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace game {

struct ItemContainer {
  engine::Sprite sprite;
  std::string appName;
  std::function<void()> btnAction;
};

}  // namespace game
