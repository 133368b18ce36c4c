#pragma once
// A stand-alone AppLovin test screen: interstitial, rewarded interstitial and banner buttons, and a
// status line that shows every network event.
// Scenes name it "MainMenu_Kiv".

#include <string>

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace game {

class AppLovinTestScreen : public engine::Behaviour {
 public:
  static constexpr const char* REWARDED_VIDEO_BUTTON_TITLE_PRELOAD = "Preload Rewarded Video";
  static constexpr const char* REWARDED_VIDEO_BUTTON_TITLE_LOADING = "Show Rewarded Video";
  static constexpr const char* REWARDED_VIDEO_BUTTON_TITLE_SHOW = "Show Rewarded Video";
  static constexpr const char* placeholder_key = "YOUR_SDK_KEY_HERE";

  engine::Ref<engine::ui::Text> RewardedVideoButtonTitle;
  engine::Ref<engine::ui::Text> StatusText;
  bool IsPreloadingRewardedVideo = false;
  // The AppLovin key of this screen: a setting (scene value, or --config {"MainMenu_Kiv": {"SDK_KEY": ...}}).
  std::string SDK_KEY = placeholder_key;

  static void reflect(engine::TypeBuilder<AppLovinTestScreen>& t);
  void start() override;
  void on_destroy() override;

  void ShowInterstitial();
  void PreloadOrShowRewardedInterstitial();
  void ShowBanner();
  void onAppLovinEventReceived(std::string ev);
  void Log(std::string message);

 private:
  void set_title(const char* title);
  bool started_network_ = false;
};

}  // namespace game
