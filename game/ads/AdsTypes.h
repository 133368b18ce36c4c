#pragma once
// Enumerations shared by the ad behaviours; scene data stores them as their numbers.

namespace game {

// Call-site kind of an interstitial request.
enum class Adspref { Menu = 0, Selection = 1, GameEnd = 2, GamePause = 3, JustStatic = 4 };

enum class BannerType { Simple_Banner = 1, Smart_Banner = 2 };

enum class ShowBannerEnum { hideBanner = 0, showBanner = 1 };

}  // namespace game
