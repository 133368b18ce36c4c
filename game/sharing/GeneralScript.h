#pragma once
// Screenshot sharing: captures the screen at the end of a frame (hiding and showing objects for
// the picture), writes it as <data>/Tamsford/TempImages<date>.png and hands it with the hub's share
// text to the share sheet. While it lives it is also the exception-report hook of guarded handlers.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Image.h"
#include "game/sharing/LocalClock.h"
#include "services/ShareSheet.h"

namespace game {

class GeneralScript : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<GeneralScript>> _instance;
  services::ShareRequest nativeShare;  // made when the behaviour starts, reused for every share
  engine::Image textureToSave;         // the last captured screen
  WallTime currentDateTime{};          // the moment of the last capture request
  std::string fileNameByDate;          // "202435_1479" for 5 March 2024, 14:07:09
  std::string imageFinalPath;          // the last written picture

  static constexpr const char* folder_name = "Tamsford";
  static constexpr const char* picture_prefix = "TempImages";

  static void reflect(engine::TypeBuilder<GeneralScript>& t);
  void awake() override;
  void start() override;
  void on_destroy() override;

  // Captures, saves and shares; either object may be absent.
  void TakeScreenShot(engine::Ref<engine::SceneObject> objectToTempHide,
                      engine::Ref<engine::SceneObject> objectToShowOnScreenShot = {});
  // The same, hiding every object of `hide` for the picture.
  void TakeScreenShot(std::vector<engine::Ref<engine::SceneObject>> hide,
                      std::vector<engine::Ref<engine::SceneObject>> show);
  // Writes `texture` as <data>/<directoryName>/<pictureName>.png and opens the share sheet; false when nothing could be written.
  bool SaveImageForSharing(const engine::Image& texture, const std::string& directoryName, const std::string& pictureName);
  void ShareImage();
  // The exception-report hook: it records and sends nothing.
  void SendExceptionEmail(const std::string& exception, const std::string& function);

  // Year, month, day, "_", hour, minute, second, each without leading zeros.
  static std::string file_name_by_date(const LocalDateTime& t);

 private:
  engine::Routine<> capture(std::vector<engine::Ref<engine::SceneObject>> hide,
                            std::vector<engine::Ref<engine::SceneObject>> show);
  void take_screen_shot_op(engine::Ref<engine::SceneObject> objectToTempHide);
};

}  // namespace game
