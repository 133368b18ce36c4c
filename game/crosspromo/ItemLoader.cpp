/*
 * Turns scene data into the configured rows of the more-apps page. reflect names the two lists,
 * and the field reader parses one element, stopping at the first problem with a message in err.
 */
#include "game/crosspromo/ItemLoader.h"

#include "engine/ui/Fields.h"

namespace engine {

bool FieldTraits<game::Mirelo::MoreAppsPage::ItemElement>::read(const Json& j, game::Mirelo::MoreAppsPage::ItemElement& v,
                                                                  LoadContext& ctx, std::string& err) {
  if (!j.is_object()) {
    err = "expected an object with AppIcon, AppName and AppId";
    return false;
  }
  // Parsed into a local, so v keeps its old value when a later member is rejected.
  game::Mirelo::MoreAppsPage::ItemElement e;
  for (const auto& [key, value] : j.items()) {
    if (key == "AppIcon") {
      if (!FieldTraits<Sprite>::read(value, e.AppIcon, ctx, err)) {
        err = "\"AppIcon\": " + err;
        return false;
      }
    } else if (key == "AppName" || key == "AppId") {
      if (!value.is_string()) {
        err = "\"" + key + "\": expected text";
        return false;
      }
      (key == "AppName" ? e.AppName : e.AppId) = value.get<std::string>();
    } else {
      err = "unknown member \"" + key + "\"";
      return false;
    }
  }
  // Catches a missing AppId as well as an empty one, since both leave the string empty; the icon
  // and the name may be left out.
  if (e.AppId.empty()) {
    err = "an app needs an \"AppId\"";
    return false;
  }
  v = std::move(e);
  return true;
}

}  // namespace engine

namespace game::Mirelo::MoreAppsPage {

void ItemLoader::reflect(engine::TypeBuilder<ItemLoader>& t) {
  t.field("AndroidApps", &ItemLoader::AndroidApps).field("IosApps", &ItemLoader::IosApps);
}

}  // namespace game::Mirelo::MoreAppsPage
