#pragma once
// A loading scene: loads its target with activation held while a bar fills, then offers a
// tap-to-continue prompt and lets the target replace it (on a tap, or by itself after 10 s).
// Scenes name it "LoadingHandeler_Kiv".

#include <memory>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

enum class SceneUnlocking { FromSceneString = 0, FromSceneIndex = 1 };

class LoadingScreen : public engine::Behaviour {
 public:
  int sceneUnloking = static_cast<int>(SceneUnlocking::FromSceneIndex);
  int sceneIndex = 0;
  std::string sceneName;
  engine::Ref<engine::ui::Image> slider;
  engine::Ref<engine::ui::Text> sliderText;
  engine::Ref<engine::ui::Text> tapToContinue;
  engine::Ref<engine::SceneObject> gifItem;
  engine::Ref<engine::SceneObject> loadingObject;
  engine::Ref<engine::SceneObject> TapToContinueObject;
  engine::Ref<engine::ui::Button> loadingButton;
  std::shared_ptr<engine::AsyncOperation> sceneToLoad;
  float progress = 0;

  static void reflect(engine::TypeBuilder<LoadingScreen>& t);
  void start() override;

  void LoadNextScene();
  void CallToNextScene();
  engine::Routine<> loading();
  engine::Routine<> clean_up();
};

// The native-ad panel of a loading screen: hidden when the scene starts.
class LoadScreenWithNativeAd_Kiv : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
