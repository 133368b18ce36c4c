/*
 * Binds each ad behaviour class to the string name under which the engine's type registry knows
 * it.
 */
#include "game/ads/Register.h"

#include "game/ads/AdMobAdapter.h"
#include "game/ads/AdNetworkTestPanel.h"
#include "game/ads/ads_sequence.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/AppLovinAdapter.h"
#include "game/ads/AppLovinTestScreen.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/ads/InterstitialBasedItemsUnlocking_Kiv.h"
#include "game/ads/RewardedVideoConfirmationPopup_Kiv.h"
#include "game/ads/RewardMessagePicture.h"
#include "game/ads/RewardVideoAdCaller_Kiv.h"
#include "game/ads/SendAnalyticsDetails.h"
#include "game/ads/TestAdCalls.h"
#include "game/ads/WatchRewardedVideoAd_Kiv.h"

namespace game::ads {

// Most names repeat the class name, but four differ, so renaming a class and renaming its
// registration are separate changes. Data that refers to a type by its registered string depends
// on that string staying the same.
void register_types() {
  engine::register_type<AssignAdIds_Kiv>("AssignAdIds_Kiv");
  engine::register_type<AdsCaller_Kiv>("AdsCaller_Kiv");
  // The registered name differs from the class name, spelling included; the same holds for
  // AppLovinAdapter below.
  engine::register_type<AdMobAdapter>("IntitializeAdmobAds_Kiv");
  engine::register_type<CheckInternetConnectivity_Kiv>("CheckInternetConnectivity_Kiv");
  engine::register_type<ads_sequence>("ads_sequence");
  engine::register_type<WatchRewardedVideoAd_Kiv>("WatchRewardedVideoAd_Kiv");
  engine::register_type<InterstitialBasedItemsUnlocking_Kiv>("InterstitialBasedItemsUnlocking_Kiv");
  engine::register_type<AppLovinAdapter>("IntiizeLovin_Kiv");
  // Registered as "MainMenu_Kiv", although the class is the AppLovin test screen.
  engine::register_type<AppLovinTestScreen>("MainMenu_Kiv");
  engine::register_type<SendAnalyticsDetails>("SendAnalyticsDetails");
  engine::register_type<RewardVideoAdCaller_Kiv>("RewardVideoAdCaller_Kiv");
  engine::register_type<RewardedVideoConfirmationPopup_Kiv>("RewardedVideoConfirmationPopup_Kiv");
  engine::register_type<RewardMessagePicture>("RewardMessagePicture");
  engine::register_type<TestAdCalls>("TestAdCalls");
  // The short name "test" belongs to AdNetworkTestPanel; TestAdCalls above is a separate type.
  engine::register_type<AdNetworkTestPanel>("test");
}

}  // namespace game::ads
