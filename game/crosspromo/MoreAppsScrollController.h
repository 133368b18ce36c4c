#pragma once
// The more-apps page's list: rows made from a template under a layout container.

#include "engine/core/Registry.h"
#include "game/crosspromo/ItemContainer.h"

namespace game::Mirelo::MoreAppsPage {

class MoreAppsScrollController : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> itemTemplate;  // a row with an ItemView
  engine::Ref<engine::SceneObject> _fitter;       // the rows' parent (a layout group)
  int _itemCount = 0;
  int rows_per_page = 0;  // rows shown at once (the rest wait behind NextPage); 0: all

  static void reflect(engine::TypeBuilder<MoreAppsScrollController>& t);

  // Adds a row showing `container`; rows past the page's limit are refused with a warning.
  void AddItem(const ItemContainer& container);
  // Removes every row.
  void ClearList();
  int ItemCount() const { return _itemCount; }
  // Pages through the rows when they do not all fit.
  void NextPage();
  void PreviousPage();
  int page() const { return page_; }

 private:
  void show_page();
  int page_ = 0;
};

// Rows on the page at most (a descriptor lists at most this many apps as well).
inline constexpr int max_more_apps_rows = 64;

}  // namespace game::Mirelo::MoreAppsPage
