#pragma once
// The video promo of the maker's other apps. The loader instance (SplashLoadCrossPromotion)
// refreshes the descriptor and downloads one video per app; display instances show the maker's
// account video first, then a randomly chosen app video every 30 s with its first frame as icon.
// The lists are class-wide, so a loader in one scene feeds a display in another.
// Scenes name it "GifCrossPromotionHandler_Kiv".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "game/crosspromo/PromoDescriptor.h"
#include "services/Pinger.h"

namespace engine {
class VideoPlayer;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

struct GifImagesList {
  GifImagesList(std::string bundle, std::string app_name) : bundleId(std::move(bundle)), name(std::move(app_name)) {}
  std::vector<int> m_gifTextureList;  // decoded frames; unused, the player decodes the videos
  std::string bundleId;
  std::string name;
};

class VideoPromo : public engine::Behaviour {
 public:
  using CrossPromoDescriptor = crosspromo::CrossPromoDescriptor;
  using AppItem = crosspromo::AppItem;

  bool SplashLoadCrossPromotion = false;
  bool logOn = false;
  engine::Ref<engine::SceneObject> PromoImage;
  engine::Ref<engine::ui::Button> PlayBtn;
  engine::Ref<engine::ui::Image> iconSprite;
  engine::Ref<engine::ui::Text> gameName;
  engine::Ref<engine::ui::Text> accountNameText;
  engine::Ref<engine::VideoPlayer> videoPlayer;

  int randomNumberofApps = -99;
  std::string id;
  std::string persistancePath;
  std::optional<CrossPromoDescriptor> _currentDesc;

  static engine::PerRuntime<std::vector<GifImagesList>> imagesList;
  static engine::PerRuntime<std::optional<std::vector<std::string>>> videoLinks;
  static engine::PerRuntime<bool> isLooding;
  // The app of each entry of videoLinks, so a video is always shown with its own title and link.
  static engine::PerRuntime<std::vector<GifImagesList>> videoApps;

  static void reflect(engine::TypeBuilder<VideoPromo>& t);

  void start() override;
  void on_disable() override;

  void MakingThreadToLoadImages();
  void RunTaskAsync();
  void StartUpdateGifFiles();
  std::optional<CrossPromoDescriptor> parseResponse(const std::string& json);
  void loadConfig();
  void checkForUpdates();
  void AfterCheckInternet(bool connection, const std::shared_ptr<services::PingProbe>& ping);
  engine::Routine<> DownloadJsonDescriptor();
  engine::Routine<> updateNativeAds(std::string responseJson);
  engine::Routine<> LoadImages(bool forceReplace);
  engine::Routine<bool> downloadImage(int index);

  engine::Routine<> updateUI(bool forceReplace);
  void PlayMoreGamesVideo();
  std::function<void()> getBtnAction(const std::string& app_id);
  std::function<void()> getBtnMoreGame();
  void LoadGifImagesInList();

 private:
  engine::Routine<> show_app(int video_index);
  void begin_load_images(bool forceReplace);
  void stop_loading();
};

class MoreGamesForCrossPromo_Kiv : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<MoreGamesForCrossPromo_Kiv>&) {}
  void start() override;
};

}  // namespace game
