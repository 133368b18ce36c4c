#pragma once
// A picture promo that shows one randomly chosen app of the maker's (the self promotion and the
// rotating promo): its picture in PromoImage and buttons that open its store page. The picture is
// hidden when there is nothing to show (no app, the game itself, or a missing picture).

#include <initializer_list>
#include <string>

#include "engine/render/Sprite.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/crosspromo/PicturePromo.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class SingleAppPromo : public PicturePromo {
 public:
  engine::Ref<engine::ui::Image> PromoImage;
  engine::Ref<engine::ui::Button> PlayBtn;
  int randomNumberofApps = 0;
  std::string id;  // the app shown, kept while a descriptor has no apps

  // Hides the picture outside the loader and starts the refresh from the hub's address.
  void start() override;

 protected:
  using PictureOf = engine::Sprite (*)(int index);

  SingleAppPromo(const crosspromo::PromoProfile& profile, bool& updates_checked, std::string AssignAdIds_Kiv::*link,
                 PictureOf picture_of)
      : PicturePromo(profile, updates_checked), link_(link), picture_of_(picture_of) {}

  // The switches, PromoImage and PlayBtn as scene fields of the subclass T.
  template <class T>
  static void reflect_app(engine::TypeBuilder<T>& t) {
    reflect_switches(t);
    t.template field<engine::Ref<engine::ui::Image>>("PromoImage", &T::PromoImage)
        .template field<engine::Ref<engine::ui::Button>>("PlayBtn", &T::PlayBtn);
  }

  // Picks an app of the current descriptor, shows its picture and binds `buttons` to its store page.
  void show_random_app(std::initializer_list<engine::ui::Button*> buttons);

 private:
  std::string AssignAdIds_Kiv::*link_;
  PictureOf picture_of_;
};

}  // namespace game
