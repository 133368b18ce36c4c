/*
 * Keeps the rows as children of _fitter and pages through them by switching them active or
 * inactive. AddItem clones the template, fills it through its ItemView and counts it, while
 * NextPage and PreviousPage move page_; show_page then applies page_ to the children. _itemCount
 * has to follow the live rows, because the number of pages is computed from it.
 */
#include "game/crosspromo/MoreAppsScrollController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/ItemView.h"

namespace game::Mirelo::MoreAppsPage {

void MoreAppsScrollController::reflect(engine::TypeBuilder<MoreAppsScrollController>& t) {
  t.field("itemTemplate", &MoreAppsScrollController::itemTemplate)
      .field("_fitter", &MoreAppsScrollController::_fitter)
      .field("rows_per_page", &MoreAppsScrollController::rows_per_page)
      .op("NextPage", &MoreAppsScrollController::NextPage)
      .op("PreviousPage", &MoreAppsScrollController::PreviousPage);
}

void MoreAppsScrollController::show_page() {
  engine::SceneObject* fitter = _fitter.get();
  if (!fitter || rows_per_page <= 0) return;
  int i = 0;
  for (engine::SceneObject* row : fitter->transform().children()) {
    // Rows that ClearList has given up may still be among the children; counting them would push
    // new rows onto later pages.
    if (row->is_destroying()) continue;
    // Integer division gives the row's page: with 4 rows per page, rows 0 to 3 fall on page 0 and
    // row 4 on page 1.
    row->set_active(i / rows_per_page == page_);
    ++i;
  }
}

void MoreAppsScrollController::NextPage() {
  if (rows_per_page <= 0) return;
  // Rounds up: 9 rows at 4 per page give (9 + 3) / 4 = 3 pages, so page_ stops at 2.
  const int pages = (_itemCount + rows_per_page - 1) / rows_per_page;
  if (page_ + 1 < pages) ++page_;
  show_page();
}

void MoreAppsScrollController::PreviousPage() {
  if (page_ > 0) --page_;
  show_page();
}

void MoreAppsScrollController::AddItem(const ItemContainer& container) {
  engine::SceneObject* fitter = _fitter.get();
  const engine::SceneObject* templ = itemTemplate.get();
  if (!fitter || !templ) return;
  if (_itemCount >= max_more_apps_rows) {
    engine::log::warningf("MoreAppsPage: the page holds {} rows already; {} left out", max_more_apps_rows, container.appName);
    return;
  }
  engine::SceneObject* row = engine::instantiate(*templ, fitter);
  row->set_active(true);
  row->transform().set_local_scale({1, 1, 1});
  if (auto* view = row->get_component<ItemView>()) {
    if (auto* b = view->btn.get()) {
      // Cleared first, so a click runs this row's action alone, or nothing when the action is
      // empty.
      b->on_click.remove_all_listeners();
      if (container.btnAction) b->on_click.add_listener(container.btnAction);
    }
    if (auto* t = view->appName.get()) t->set_text(container.appName);
    if (auto* i = view->icon.get()) i->sprite = container.sprite;
  }
  ++_itemCount;
  show_page();
}

void MoreAppsScrollController::ClearList() {
  _itemCount = 0;
  page_ = 0;
  // Loops over a copy of the child list, so changes to the original cannot disturb the iteration.
  if (engine::SceneObject* fitter = _fitter.get())
    for (engine::SceneObject* row : std::vector<engine::SceneObject*>(fitter->transform().children())) engine::destroy(row);
}

}  // namespace game::Mirelo::MoreAppsPage
