#pragma once
// The full-screen test ad: a dark backdrop that takes every press, a white card saying "Test ad"
// with the network, the kind and a count-down, and the round close button "TestAdClose" once the
// ad lets itself be closed.

#include <optional>

#include "app/overlay/CornerSprites.h"
#include "app/overlay/RoundedRect.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/AdTypes.h"

namespace overlay {

class TestAdView {
 public:
  // Builds the (hidden) view as the last child of `canvas`.
  void build(engine::SceneObject& canvas, CornerSprites& corners);
  // Mirrors the ad on screen; nullopt hides the view. Returns whether it shows.
  bool show(const std::optional<services::ads::AdOverlay>& ad);

 private:
  void build_card(engine::SceneObject& root, CornerSprites& corners);
  void build_close_button(engine::SceneObject& root, CornerSprites& corners);

  engine::Ref<engine::SceneObject> root_, close_;
  engine::Ref<engine::ui::Text> title_, source_, status_;
  engine::Ref<engine::ui::Image> progress_;
  RoundedRect card_, close_disc_;
  // What the texts show now, so they are rebuilt only on a change.
  std::optional<services::ads::AdKind> shown_kind_;
  std::string shown_network_;
  int shown_status_ = 0;
};

}  // namespace overlay
