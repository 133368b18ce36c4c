#pragma once
// The test networks' banner strips: one labelled strip ("Test banner · AdMob") per visible banner,
// at its place on the screen. Strip objects are kept and reused as banners come and go.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/AdTypes.h"

namespace overlay {

// Where a banner lies, in canvas units (origin at the screen centre).
struct BannerRect {
  glm::vec2 centre{0, 0};
  glm::vec2 size{0, 0};
};
// Width 0 spans the screen; the strip touches the screen edges its position names.
BannerRect place_banner(const services::ads::BannerState& banner);

class BannerStrips {
 public:
  // Builds the (empty) group as the next child of `canvas`.
  void build(engine::SceneObject& canvas);
  // Mirrors the visible banners, oldest drawn first; returns how many show.
  int show(const std::vector<services::ads::BannerState>& banners);

 private:
  struct Strip {
    engine::Ref<engine::SceneObject> root, fill;
    engine::Ref<engine::ui::Text> text;
    std::string label, network;  // what the text shows now
  };
  Strip& strip(std::size_t index);

  engine::Ref<engine::SceneObject> group_;
  std::vector<Strip> strips_;
};

}  // namespace overlay
