#pragma once
// What an animation clip changes on a drawn component beside the transform: the colour's alpha
// ("color.a" tracks) and the picture ("sprite" tracks). Drawn components (images, sprite
// renderers) implement it next to Component; the clip players find it with dynamic_cast.

#include <string_view>

namespace engine {

class Tintable {
 public:
  virtual ~Tintable() = default;
  // Sets the colour's alpha (0..1), keeping its other channels.
  virtual void set_alpha(float alpha) = 0;
  // Shows the sprite at a content-relative path (as a scene's sprite field names it). A clip
  // calls this only when the path changes.
  virtual void set_sprite_path(std::string_view content_path) = 0;
};

}  // namespace engine
