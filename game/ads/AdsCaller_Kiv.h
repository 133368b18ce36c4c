#pragma once
// The interstitial scheduler of one call site: a connectivity check, then a network chosen by the
// call-site kind and a sequence number or counter, then a fallback chain over the other networks.

#include <memory>

#include "engine/core/Registry.h"
#include "game/ads/AdsTypes.h"
#include "services/Pinger.h"

namespace game {

class AdsCaller_Kiv : public engine::Behaviour {
 public:
  int AdsType = static_cast<int>(Adspref::Menu);  // Adspref
  bool isSplash = false;
  bool oneToOne = false;

  static void reflect(engine::TypeBuilder<AdsCaller_Kiv>& t);

  void on_enable() override;

  void CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne);
  void InternetResponce(bool resp, std::shared_ptr<services::PingProbe> ping);
  void CallingToAds();
  void CallAds();
  void CallStaticAd();
  void CallAdsForMainMenu(int sequenceIndex);
  void CallAdsForGamePause(int sequenceIndex);
  void CallAdsForGameEnd(int sequenceIndex);
  void CallAdsForSelection(int sequenceIndex);
  void AdmobAd();
  void VeltoAd();
  void LovinAd();
  void IronSourceAd();

 private:
  void check_connection();
  void alternate_video_chain();
};

}  // namespace game
