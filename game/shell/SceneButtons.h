#pragma once
// Small button behaviours of the scene flow: reload, jump by build index (with or without
// stepping the ad sequence), and the achievements button shown outside the splash.

#include "engine/core/Registry.h"

namespace game {

class reloadscene : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<reloadscene>& t);
  void reload();
  void reset_item();
};

class taptochangescene : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<taptochangescene>& t);
  void Ontaptochangescene(int index);
  void reset_item();
};

class taptochangescene1 : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<taptochangescene1>& t);
  // Steps the ad sequence, then loads build index `index`.
  void Ontaptochangescene(int index);
};

class chking : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> achevmentbtn;
  static void reflect(engine::TypeBuilder<chking>& t);
  void update() override;
  void ab_btn();
};

}  // namespace game
