#pragma once
// Quarter-disc sprites made at run time, one per radius, for drawing rounded shapes out of rects.

#include <utility>
#include <vector>

#include "engine/render/Sprite.h"

namespace overlay {

class CornerSprites {
 public:
  // A white, anti-aliased quarter disc of `radius` pixels whose centre is the sprite's bottom-right
  // corner (tint it with the image's colour). Without a renderer there is nothing to draw with,
  // so it gives an invalid sprite (an image then fills its square plainly).
  engine::Sprite quarter_disc(int radius);

 private:
  std::vector<std::pair<int, engine::Sprite>> made_;
};

}  // namespace overlay
