/*
 * Loads app videos into lists shared by all instances and plays them in turn on a display panel.
 * On a loader, start leads through loadConfig, checkForUpdates, a ping and DownloadJsonDescriptor
 * to LoadImages, which lists the playable cached videos and downloads missing ones; without a fast
 * network it goes to LoadImages with the cached descriptor. A display runs updateUI instead: the
 * account video first, then a random listed video each turn. videoLinks and videoApps pair up by
 * index, so they are filled and cleared together, while isLooding tells a waiting display that a
 * load is under way.
 */
#include "game/crosspromo/VideoPromo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/net/Http.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/crosspromo/GifCrossPromotionUtils_Kiv.h"
#include "game/crosspromo/PromoFiles.h"
#include "game/crosspromo/PromoHttp.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoPictures.h"

namespace game {

using Mirelo::SelfCrossPromo::GifCrossPromotionUtils_Kiv;

engine::PerRuntime<std::vector<GifImagesList>> VideoPromo::imagesList;
// The optional tells two states apart: none means that no video has been listed yet, an empty
// vector means that the list was made and then cleared.
engine::PerRuntime<std::optional<std::vector<std::string>>> VideoPromo::videoLinks;
engine::PerRuntime<bool> VideoPromo::isLooding{false};
engine::PerRuntime<std::vector<GifImagesList>> VideoPromo::videoApps;

namespace {
constexpr int fast_ping_ms = 69;  // at most this round trip counts as a network worth downloading over
constexpr double cycle_seconds = 30;

// Opening the file with the decoder is the whole test. An empty result means fine, as FileCheck
// requires, so the same function serves new downloads and files already cached.
std::string video_check(const std::filesystem::path& written) {
  std::string why;
  if (!engine::VideoDecoder::open(written, why)) return "not a playable video: " + why;
  return {};
}

// Both lists grow by one entry here, which keeps their indexes equal. They skip apps without a
// video: if the second of three downloads fails, the paths are those of items 0 and 2, and video
// index 1 belongs to item 2.
void add_video(std::string path, const crosspromo::AppItem& app) {
  if (!*VideoPromo::videoLinks) VideoPromo::videoLinks->emplace();
  (*VideoPromo::videoLinks)->push_back(std::move(path));
  VideoPromo::videoApps->emplace_back(app.Id, app.AppTitle);
}
}  // namespace

void VideoPromo::reflect(engine::TypeBuilder<VideoPromo>& t) {
  t.field("SplashLoadCrossPromotion", &VideoPromo::SplashLoadCrossPromotion)
      .field("logOn", &VideoPromo::logOn)
      .field("PromoImage", &VideoPromo::PromoImage)
      .field("PlayBtn", &VideoPromo::PlayBtn)
      .field("iconSprite", &VideoPromo::iconSprite)
      .field("gameName", &VideoPromo::gameName)
      .field("accountNameText", &VideoPromo::accountNameText)
      .field("videoPlayer", &VideoPromo::videoPlayer)
      .op("LoadGifImagesInList", &VideoPromo::LoadGifImagesInList)
      .op("PlayMoreGamesVideo", &VideoPromo::PlayMoreGamesVideo);
}

// The folder is set before the roles part, because every later cache path is built from it. A
// loader never reaches updateUI from here.
void VideoPromo::start() {
  persistancePath = crosspromo::data_folder().string();
  if (SplashLoadCrossPromotion) {
    MakingThreadToLoadImages();
    return;
  }
  if (accountNameText && *AssignAdIds_Kiv::instance) accountNameText->set_text((*AssignAdIds_Kiv::instance)->accountName);
  start_routine(updateUI(false), "updateUI");
}

// Both lists must be emptied together or their indexes would no longer match. The optional itself
// stays set, so updateUI then sees a list with a count of 0 rather than no list.
void VideoPromo::on_disable() {
  if (*videoLinks) (*videoLinks)->clear();
  videoApps->clear();
}

void VideoPromo::MakingThreadToLoadImages() {
  // Raised before the work begins, so that a display polling in updateUI keeps waiting for the
  // first video.
  isLooding = true;
  RunTaskAsync();
}

// A plain call: the cache is read on the caller's thread, and the slow steps wait later inside
// routines.
void VideoPromo::RunTaskAsync() { StartUpdateGifFiles(); }

void VideoPromo::StartUpdateGifFiles() {
  engine::log::info("Thread Started");
  loadConfig();
}

std::optional<crosspromo::CrossPromoDescriptor> VideoPromo::parseResponse(const std::string& json) {
  return crosspromo::parse_descriptor(json, crosspromo::own_package_id(), "Gif Ads: Json parse error", false);
}

// A cache that does not parse sets _currentDesc to none, while one that cannot be read leaves it
// as it was. The update check follows in either case.
void VideoPromo::loadConfig() {
  const std::string file = GifCrossPromotionUtils_Kiv::GetSettingsFilePath(persistancePath);
  if (GifCrossPromotionUtils_Kiv::ConfigFileExists(persistancePath)) {
    if (auto text = crosspromo::read_text_file(file, crosspromo::max_descriptor_bytes)) _currentDesc = parseResponse(*text);
    else engine::log::warningf("Gif Ads: cached descriptor {} is unreadable or too large; ignored", file);
  }
  checkForUpdates();
}

// For the branches with no descriptor to load from; LoadImages lowers the flag itself. While the
// flag is up and no list exists, updateUI goes on polling.
void VideoPromo::stop_loading() { isLooding = false; }

void VideoPromo::begin_load_images(bool forceReplace) {
  start_routine(LoadImages(forceReplace), "LoadImages");
}

void VideoPromo::checkForUpdates() {
  // Without a descriptor address there is nothing to download: the cache (if any) is shown.
  if (!*AssignAdIds_Kiv::instance || (*AssignAdIds_Kiv::instance)->gifAdsDropboxLink.empty()) {
    engine::log::info("Gif Ads: no descriptor address is set; using the cache");
    if (_currentDesc) begin_load_images(false);
    else stop_loading();
    return;
  }
  engine::log::error("Going To check internet");
  auto* checker = CheckInternetConnectivity_Kiv::_instance->get();
  if (crosspromo::reachable() && checker) {
    // The answer arrives later, so the callback holds a Ref and resolves it again then; if the
    // component no longer resolves, the answer is dropped.
    engine::Ref<VideoPromo> self(this);
    checker->CheckInternetConnection([self](bool connection, std::shared_ptr<services::PingProbe> ping) {
      if (auto* h = self.get()) h->AfterCheckInternet(connection, ping);
    });
    return;
  }
  if (crosspromo::reachable()) engine::log::warning("Gif Ads: no connectivity check in this scene; using the cache");
  else engine::log::error("No Internet Going to load images");
  if (_currentDesc) begin_load_images(false);
  else stop_loading();
}

// The connection flag is ignored and the ping alone decides. A finished ping of 69 ms starts the
// download; 70 ms, an unfinished ping or a missing one (-1) falls back to the cached descriptor.
void VideoPromo::AfterCheckInternet(bool, const std::shared_ptr<services::PingProbe>& ping) {
  // An unanswered ping counts as slow: there is no network worth downloading over.
  const int ms = ping ? ping->time_ms() : -1;
  if (ping && ping->done() && ms >= 0 && ms <= fast_ping_ms) {
    start_routine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
    return;
  }
  engine::log::error("NativeAds: Error parsing downloaded descriptor file");
  if (_currentDesc) begin_load_images(false);
  else stop_loading();
}

engine::Routine<> VideoPromo::DownloadJsonDescriptor() {
  if (!crosspromo::reachable()) co_return;
  if (!*AssignAdIds_Kiv::instance) {
    engine::log::warning("Gif Ads: no ad hub, so no descriptor address; using the cache");
    if (_currentDesc) begin_load_images(false);
    else stop_loading();
    co_return;
  }
  engine::log::info("At Download Json DROPBOX LINK");
  auto req = engine::net::Http::get((*AssignAdIds_Kiv::instance)->gifAdsDropboxLink,
                                    crosspromo::promo_http_options(crosspromo::max_descriptor_bytes));
  auto answered = engine::until([req] { return req->done(); });
  co_await answered;
  if (req->network_error() || req->http_error()) {
    engine::log::error(crosspromo::log_safe(req->error()));
    co_return;
  }
  engine::log::info(crosspromo::log_safe(req->text()));
  co_await updateNativeAds(req->text());
}

// The text is taken by value so that the routine owns it for as long as it runs.
engine::Routine<> VideoPromo::updateNativeAds(std::string responseJson) {
  std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    engine::log::error("NativeAds: Error parsing downloaded descriptor file");
    if (_currentDesc) co_await LoadImages(false);
    else stop_loading();
    co_return;
  }
  engine::log::info("At UpdateNativeAds");
  const std::string file = GifCrossPromotionUtils_Kiv::GetSettingsFilePath(persistancePath);
  const bool cached = GifCrossPromotionUtils_Kiv::ConfigFileExists(persistancePath);
  // An equal version counts as not new: 5 in the cache and 5 downloaded keep the stored videos, 6
  // replaces them. If the cached file did not parse, _currentDesc is empty and any parsed download
  // replaces it.
  if (cached && _currentDesc && _currentDesc->Version >= desc->Version) {
    if (logOn) engine::log::info("NativeAds: Downloaded version is not new.");
    co_await LoadImages(false);
    co_return;
  }
  // Video files are named by position, so file 0 may belong to another app under the new
  // descriptor. The old ones are deleted here, and the `cached` passed to LoadImages below forces
  // new downloads.
  if (cached) {
    for (int i = 0; i < desc->AppsCount; ++i) crosspromo::delete_file(GifCrossPromotionUtils_Kiv::GetGifImagePath(i, persistancePath));
  } else if (logOn) {
    engine::log::info("NativeAds: First time file load");
  }
  std::string why;
  // A failed write is only logged; the new descriptor still serves this run from memory.
  if (!crosspromo::write_file_atomic(file, responseJson.data(), responseJson.size(), why))
    engine::log::errorf("Gif Ads: cannot store the descriptor: {}", why);
  _currentDesc = std::move(desc);
  co_await LoadImages(cached);
}

engine::Routine<> VideoPromo::LoadImages(bool forceReplace) {
  isLooding = false;
  imagesList->clear();
  if (!_currentDesc) {
    engine::log::error("NativeAds: desciptor is NULL");
    co_return;
  }
  engine::log::info("At LoadImages");
  // A display stops here, with imagesList left empty: listing and fetching the videos is the
  // loader's part.
  if (!SplashLoadCrossPromotion) co_return;
  engine::log::info("At LoadImages if");
  const std::string own = crosspromo::own_package_id();
  // Walk a copy: a newer descriptor may replace _currentDesc while a download is awaited.
  const std::vector<AppItem> items = _currentDesc->Items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    imagesList->emplace_back(items[i].Id, items[i].AppTitle);
    engine::log::info("At LoadImages For");
    const std::string path = GifCrossPromotionUtils_Kiv::GetGifImagePath(i, persistancePath);
    bool present = !forceReplace && crosspromo::file_exists(path);
    if (present) {
      // A cached file is tested again before it is listed. One that does not open is deleted and
      // treated as missing, so the download below can replace it.
      if (std::string why = video_check(path); !why.empty()) {
        engine::log::warningf("Gif Ads: cached video {} refused ({}); fetching it again", path, why);
        crosspromo::delete_file(path);
        present = false;
      }
    }
    if (!present) {
      if (items[i].Id != own) co_await downloadImage(i);
    } else {
      engine::log::info("At LoadImages found");
      add_video(path, items[static_cast<std::size_t>(i)]);
    }
  }
  engine::log::error(fmt::format("List size {}", imagesList->size()));
}

engine::Routine<bool> VideoPromo::downloadImage(int index) {
  // The index is checked against the descriptor held now, which may be shorter than the copy
  // LoadImages is walking.
  if (!crosspromo::reachable() || !_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size()))
    co_return false;
  // Copied before the wait, since _currentDesc may be replaced while the download runs.
  const AppItem app = _currentDesc->Items[static_cast<std::size_t>(index)];
  const std::string url = app.IconUrl;
  auto req = engine::net::Http::get(url, crosspromo::promo_http_options(crosspromo::max_video_bytes));
  auto answered = engine::until([req] { return req->done(); });
  co_await answered;
  if (req->network_error() || req->http_error()) {
    const std::string text = crosspromo::log_safe(req->error());
    engine::log::error(text);
    engine::log::error("NativeAds: WWW error: " + text);
    co_return false;
  }
  const std::string path = GifCrossPromotionUtils_Kiv::GetGifImagePath(index, persistancePath);
  const auto& body = req->bytes();
  std::string why;
  // The check runs on the written file before it takes the final name, so an unplayable body never
  // becomes the cached video. Only a stored video is listed.
  if (!crosspromo::write_file_atomic(path, body.data(), body.size(), why, video_check)) {
    engine::log::warningf("Gif Ads: video of app {} refused: {}", index, why);
    co_return false;
  }
  add_video(path, app);
  co_return true;
}

engine::Routine<> VideoPromo::updateUI(bool) {
  co_await engine::seconds(0.2);
  PlayMoreGamesVideo();
  while (!*videoLinks && *isLooding) co_await engine::seconds(0.2);
  // The wait ended without a list, so no load is marked as running. This display starts a refresh
  // of its own if there is a network, and its routine ends with the account video showing.
  if (!*videoLinks) {
    if (crosspromo::reachable()) MakingThreadToLoadImages();
    co_return;
  }
  for (;;) {
    // The size is read anew each turn, because a loader may add videos and on_disable may clear
    // them. With an empty list the count and the pick are both 0, so the test below fails and the
    // panel stays as it is.
    const int count = static_cast<int>(*videoLinks ? (*videoLinks)->size() : 0);
    if (*videoLinks) {
      engine::log::info(fmt::format("Total Videos {}", count));
      randomNumberofApps = count > 0 ? engine::Random::range(0, count) : 0;
      engine::log::info(fmt::format("Total Apps {}", randomNumberofApps));
    } else {
      // A negative pick marks a missing list and fails the range test below.
      randomNumberofApps = -99;
    }
    engine::log::info(fmt::format("image list {}", imagesList->size()));
    if (randomNumberofApps >= 0 && randomNumberofApps < count) co_await show_app(randomNumberofApps);
    // This pause comes on top of the waits in show_app: a video that took 1 s to prepare makes a
    // turn of about 31 s.
    co_await engine::seconds(cycle_seconds);
  }
}

engine::Routine<> VideoPromo::show_app(int video_index) {
  // Each video is paired with its own app, whatever became of the shared list since.
  if (video_index >= static_cast<int>(videoApps->size())) {
    engine::log::warningf("Gif Ads: video {} has no app; skipped", video_index);
    co_return;
  }
  // The id and title are taken before the wait below, during which the shared lists may be
  // cleared.
  id = (*videoApps)[static_cast<std::size_t>(video_index)].bundleId;
  const std::string title = (*videoApps)[static_cast<std::size_t>(video_index)].name;
  if (id == crosspromo::own_package_id()) {
    if (PromoImage) PromoImage->set_active(false);
  } else if (engine::VideoPlayer* player = videoPlayer.get()) {
    player->set_source(engine::VideoSource::url);
    player->url = (**videoLinks)[static_cast<std::size_t>(video_index)];
    if (PromoImage) PromoImage->set_active(true);
    player->set_time(0);
    player->play();
    while (player->can_play() && !player->is_prepared()) co_await engine::seconds(0.05);
    if (!player->is_prepared()) {
      // A file that cannot play keeps the panel as it was until the next turn.
      co_return;
    }
    // The size and pixels exist only once the player is prepared, so the icon is made after the
    // wait.
    if (engine::ui::Image* icon = iconSprite.get()) {
      engine::Picture frame;
      frame.width = player->width();
      frame.height = player->height();
      frame.rgba = player->frame_rgba();
      icon->sprite = crosspromo::sprite_from_picture(frame, "video-icon");
    }
    if (gameName) gameName->set_text(title);
  }
  if (engine::ui::Button* button = PlayBtn.get()) {
    // Each turn binds the button again. Without the removal, one press would also run the actions
    // of earlier turns.
    button->on_click.remove_all_listeners();
    button->on_click.add_listener(getBtnAction(id));
  }
}

void VideoPromo::PlayMoreGamesVideo() {
  AssignAdIds_Kiv* hub = AssignAdIds_Kiv::instance->get();
  if (!hub) {
    engine::log::warning("Gif Ads: no ad hub, so no account to show");
    return;
  }
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    // show_app switches the player to a url source, so the clip source is selected again here.
    player->set_source(engine::VideoSource::clip);
    player->clip = hub->videoClipAccount;
  }
  if (PromoImage) PromoImage->set_active(true);
  if (engine::VideoPlayer* player = videoPlayer.get()) player->play();
  if (engine::ui::Image* icon = iconSprite.get(); icon && !hub->accountIcon.empty()) icon->set_sprite_path(hub->accountIcon);
  if (gameName) gameName->set_text(hub->accountName);
  if (engine::ui::Button* button = PlayBtn.get()) {
    button->on_click.remove_all_listeners();
    button->on_click.add_listener(getBtnMoreGame());
  }
}

std::function<void()> VideoPromo::getBtnAction(const std::string& app_id) {
  return crosspromo::store_action(app_id);
}

std::function<void()> VideoPromo::getBtnMoreGame() {
  // One action for every panel; it reads the hub's address when pressed. Process-wide: it holds no
  // state of its own.
  static const std::function<void()> action = [] {
    if (*AssignAdIds_Kiv::instance) crosspromo::address_action((*AssignAdIds_Kiv::instance)->moreGames)();
  };
  return action;
}

void VideoPromo::LoadGifImagesInList() { begin_load_images(false); }

// Hides its own object at start, so it stays out of sight until something activates it.
void MoreGamesForCrossPromo_Kiv::start() { object().set_active(false); }

}  // namespace game
