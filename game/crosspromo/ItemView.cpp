/*
 * Registers the row's three references under the names that scene data uses for them, and adds no
 * behaviour.
 */
#include "game/crosspromo/ItemView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::Mirelo::MoreAppsPage {

void ItemView::reflect(engine::TypeBuilder<ItemView>& t) {
  t.field("icon", &ItemView::icon).field("appName", &ItemView::appName)
      .field("btn", &ItemView::btn);
}

}  // namespace game::Mirelo::MoreAppsPage
