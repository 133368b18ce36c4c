/*
 * Answers queries from the handle's asset, or with empty values when it has none.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteAsset.h"

namespace engine {

bool Sprite::valid() const { return asset_ && asset_->ok; }

const std::string& Sprite::path() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return asset_ ? asset_->path : none;
}

glm::vec2 Sprite::native_size() const { return valid() ? asset_->native_size : glm::vec2(0, 0); }

}  // namespace engine
