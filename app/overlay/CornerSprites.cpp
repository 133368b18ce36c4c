#include "app/overlay/CornerSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Graphics.h"

namespace overlay {
namespace {

// RGBA rows, top first: coverage of a disc centred on the bottom-right corner.
std::vector<std::uint8_t> quarter_disc_pixels(int radius) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(radius) * radius * 4);
  const float r = static_cast<float>(radius);
  for (int y = 0; y < radius; ++y)
    for (int x = 0; x < radius; ++x) {
      const float dx = r - (static_cast<float>(x) + 0.5f), dy = r - (static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * radius + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
    }
  return rgba;
}

}  // namespace

engine::Sprite CornerSprites::quarter_disc(int radius) {
  if (radius <= 0 || !engine::ui::renderer()) return {};
  for (const auto& [r, sprite] : made_)
    if (r == radius) return sprite;
  engine::TextureCache& cache = engine::ui::textures();
  engine::Sprite sprite = cache.create_dynamic("service-overlay/quarter-disc-" + std::to_string(radius), radius, radius);
  const std::vector<std::uint8_t> rgba = quarter_disc_pixels(radius);
  if (!sprite.valid() || !cache.update_pixels(sprite, rgba.data(), radius * 4)) {
    engine::log::warningf("Service overlay: rounded corners of radius {} are drawn square", radius);
    sprite = {};  // an image without a sprite fills its square
  }
  // Kept even when it failed, so the warning is not repeated every time the radius is asked for.
  made_.emplace_back(radius, sprite);
  return sprite;
}

}  // namespace overlay
