/*
 * Mirrors a list of banner states onto a pool of strip objects under one canvas group. For each
 * visible banner, show() takes the next strip, making it if the pool is too short, then places it
 * and refreshes its label. Strips left over are hidden and not destroyed. build() must run first,
 * because without the group show() skips every banner.
 */
#include "app/overlay/BannerStrips.h"

#include <algorithm>

#include "app/overlay/OverlayStyle.h"
#include "app/overlay/UiParts.h"

namespace overlay {
namespace {

using services::ads::BannerPosition;

// Where on the screen a position anchors: 0 left/bottom, 0.5 centre, 1 right/top.
glm::vec2 anchor_of(BannerPosition position) {
  switch (position) {
    case BannerPosition::top: return {0.5f, 1};
    case BannerPosition::bottom: return {0.5f, 0};
    case BannerPosition::top_left: return {0, 1};
    case BannerPosition::top_right: return {1, 1};
    case BannerPosition::bottom_left: return {0, 0};
    case BannerPosition::bottom_right: return {1, 0};
    case BannerPosition::center: return {0.5f, 0.5f};
    case BannerPosition::center_left: return {0, 0.5f};
    case BannerPosition::center_right: return {1, 0.5f};
  }
  return {0.5f, 0};
}

}  // namespace

// A 320x50 banner at `top` has anchor {0.5, 1}: its centre lies at x = 0 and 25 units below the
// screen's top edge, so the strip's own top edge touches it.
BannerRect place_banner(const services::ads::BannerState& banner) {
  const glm::vec2 screen{style::screen_width, style::screen_height};
  const glm::vec2 size{banner.width <= 0 ? screen.x : static_cast<float>(banner.width),
                       static_cast<float>(std::max(banner.height, 0))};
  const glm::vec2 anchor = anchor_of(banner.position);
  // The anchor point of the screen, moved so the strip's matching edge lies on it.
  const glm::vec2 centre = anchor * screen - screen * 0.5f + (glm::vec2(0.5f) - anchor) * size;
  return {centre, size};
}

void BannerStrips::build(engine::SceneObject& canvas) {
  group_ = &make_element("TestBanners", canvas, {0, 0}, {style::screen_width, style::screen_height});
}

// Grows the pool until `index` exists. The returned reference holds only until the next call,
// which may grow the vector and move its elements.
BannerStrips::Strip& BannerStrips::strip(std::size_t index) {
  while (strips_.size() <= index && group_) {
    // A test banner has nothing to open, so the strip lets presses through to the game.
    engine::SceneObject& root = make_element("TestBanner", *group_, {0, 0}, {0, 0});
    add_image(root, style::banner_frame, false);
    // The root's own image is the frame; this smaller fill covers all but its border, and the
    // label is made last to lie on top.
    engine::SceneObject& fill = make_element("TestBannerFill", root, {0, 0}, {0, 0});
    add_image(fill, style::banner_fill, false);
    auto& text = add_text(make_element("TestBannerLabel", root, {0, 0}, {0, 0}), style::banner_text, 20,
                          engine::ui::Alignment::middle_center);
    text.wrap = false;
    strips_.push_back({&root, &fill, &text, {}, {}});
  }
  return strips_[std::min(index, strips_.size() - 1)];
}

int BannerStrips::show(const std::vector<services::ads::BannerState>& banners) {
  std::size_t shown = 0;
  for (const services::ads::BannerState& banner : banners) {
    if (!banner.visible || !group_) continue;
    // Strips are numbered by visible banners alone, so a hidden banner in the middle of the list
    // leaves no gap in the pool.
    Strip& s = strip(shown++);
    const BannerRect rect = place_banner(banner);
    engine::SceneObject* root = s.root.get();
    engine::SceneObject* fill = s.fill.get();
    engine::ui::Text* text = s.text.get();
    if (!root || !fill || !text) continue;
    set_shown(root, true);
    place_rect(*root, rect.centre, rect.size);
    // The frame width comes off both sides: a height of 50 leaves 44 inside. The floor of 0 covers
    // banners thinner than the frame.
    const glm::vec2 inner = glm::max(rect.size - 2.0f * style::banner_frame_width, glm::vec2(0));
    place_rect(*fill, {0, 0}, inner);
    place_rect(text->object(), {0, 0}, inner);
    // A 50-unit strip gets size 21; below about 29 units the minimum of 12 applies, above about 95
    // the maximum of 40.
    text->set_font_size(std::clamp(rect.size.y * 0.42f, 12.0f, 40.0f));
    // A strip can serve a different banner from one frame to the next, so the text is compared
    // with what it last showed and rebuilt only when that differs.
    if (s.label != banner.label || s.network != banner.network) {
      s.label = banner.label;
      s.network = banner.network;
      text->text = banner.label + " · " + banner.network;
    }
  }
  for (std::size_t i = shown; i < strips_.size(); ++i) set_shown(strips_[i].root.get(), false);
  return static_cast<int>(shown);
}

}  // namespace overlay
