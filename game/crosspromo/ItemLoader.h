#pragma once
// The more-apps page's configured rows, shown before (and without) any downloaded descriptor.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game::Mirelo::MoreAppsPage {

struct ItemElement {
  engine::Sprite AppIcon;
  std::string AppName;
  std::string AppId;
};

class ItemLoader : public engine::Behaviour {
 public:
  std::vector<ItemElement> AndroidApps;
  std::vector<ItemElement> IosApps;  // kept for the scene data; not read on this platform
  static void reflect(engine::TypeBuilder<ItemLoader>& t);
};

}  // namespace game::Mirelo::MoreAppsPage

// Read from {"AppIcon": "art/...", "AppName": "...", "AppId": "..."}; AppId is required.
template <>
struct engine::FieldTraits<game::Mirelo::MoreAppsPage::ItemElement> {
  static std::string kind() { return "more-apps item"; }
  static bool read(const Json& j, game::Mirelo::MoreAppsPage::ItemElement& v, LoadContext& ctx, std::string& err);
  static void copy(const game::Mirelo::MoreAppsPage::ItemElement& a, game::Mirelo::MoreAppsPage::ItemElement& b,
                   const CopyContext&) {
    b = a;
  }
};
