/*
 * Keeps a promo's descriptor and pictures up to date. loadConfig fills _currentDesc from the
 * cache; DownloadJsonDescriptor fetches the text and hands it to descriptor_update, which stores
 * it if it is newer and then calls the handler's update_ui. picture_pass walks the items and
 * fetches their pictures through downloadImage. All of them share _currentDesc, which can change
 * while a routine waits, so it is tested again after waits. Item positions in it name the picture
 * files.
 */
#include "game/crosspromo/PromoRefresh.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/render/PictureFile.h"
#include "game/crosspromo/PromoFiles.h"
#include "game/crosspromo/PromoHttp.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoPictures.h"

namespace game::crosspromo {

// The values are positional, so the five flags must keep the field order of PromoProfile. All but
// www_error_prefixed are on here.
const PromoProfile self_promo_profile{"SelfCrossPromo: ", "Mirelo_SelfCrossPromo.json", "SelfCrossPromo_",
                                      true, true, true, false, true};
const PromoProfile native_ads_profile{"NativeAds: ", "Mirelo_NativeAds.json", "NativeAds_",
                                      false, false, true, false, false};
const PromoProfile more_apps_profile{"MoreAppsPage: ", "Mirelo_MoreApps.json", "MoreAppIcon_",
                                     false, false, false, true, true};

namespace {

// Decodes the file as written to disk under the same limits as load_png, so a picture that could
// not be shown later never replaces a good one.
std::string picture_check(const std::filesystem::path& written) {
  const auto bytes = read_bytes_file(written, max_picture_bytes);
  if (!bytes) return "unreadable";
  std::string why;
  if (!engine::decode_png(bytes->data(), bytes->size(), max_picture_side, why)) return why;
  return {};
}

}  // namespace

std::string PromoRefresh::message(std::string_view text) const { return std::string(profile_->prefix) + std::string(text); }
std::string PromoRefresh::cache_file() const { return cache_path(profile_->cache_file); }
std::string PromoRefresh::picture_file(int index) const { return picture_path(profile_->picture_prefix, index); }
bool PromoRefresh::cache_exists() const { return file_exists(cache_file()); }

std::optional<CrossPromoDescriptor> PromoRefresh::parse(std::string_view text) const {
  return parse_descriptor(text, own_package_id(), message("Json parse error"), profile_->parse_error_with_reason);
}

void PromoRefresh::loadConfig() {
  // Cleared first, so a cache that cannot be used leaves no older descriptor behind. A missing
  // cache file is not logged.
  _currentDesc.reset();
  if (auto text = read_text_file(cache_file(), max_descriptor_bytes)) _currentDesc = parse(*text);
  else if (cache_exists()) engine::log::warning(message("cached descriptor is unreadable or too large; ignored"));
}

engine::Routine<> PromoRefresh::DownloadJsonDescriptor(UpdateUi update_ui) {
  if (profile_->needs_reachability && !reachable()) co_return;
  // Without an address there is nothing to ask for: the cache (if any) stays in use.
  if (configFileUrl.empty()) {
    engine::log::info(message("no descriptor address is set; nothing to download"));
    co_return;
  }
  auto req = engine::net::Http::get(configFileUrl, promo_http_options(max_descriptor_bytes));
  auto answered = engine::until([req] { return req->done(); });
  co_await answered;
  // A failed download leaves both the cache file and _currentDesc as they were.
  if (req->network_error() || req->http_error()) {
    const std::string text = log_safe(req->error());
    engine::log::error(profile_->www_error_prefixed ? message("WWW error: ") + text : text);
    co_return;
  }
  if (profile_->log_body_on_download) engine::log::info(log_safe(req->text()));
  else if (logOn) engine::log::info(message("Descriptor downloaded"));
  co_await descriptor_update(req->text(), std::move(update_ui));
}

// `text` is taken by value so that the routine owns it across its waits. With version 3 in use, a
// downloaded 3 or 2 is dropped, while a 4 replaces the cache.
engine::Routine<> PromoRefresh::descriptor_update(std::string text, UpdateUi update_ui) {
  std::optional<CrossPromoDescriptor> desc = parse(text);
  if (!desc) {
    engine::log::error(message("Error parsing downloaded descriptor file"));
    co_return;
  }
  const bool cached = cache_exists();
  if (cached) {
    const int old_version = _currentDesc ? _currentDesc->Version : 0;
    // A cache file that gave no descriptor has no version to compare, so whatever was downloaded
    // replaces it.
    if (_currentDesc && desc->Version <= old_version) {
      if (logOn) engine::log::info(message("Downloaded version is not new."));
      co_return;
    }
    // Pictures past the new list's end belong to apps no longer promoted.
    const int old_count = _currentDesc ? _currentDesc->AppsCount : 0;
    // Going from 6 apps to 4 deletes pictures 4 and 5. Items is never longer than AppsCount, so no
    // picture the new list uses is deleted.
    for (int i = desc->AppsCount; i < old_count; ++i) delete_file(picture_file(i));
  } else if (logOn) {
    engine::log::info(message("First time file load"));
  }
  std::string why;
  // The text is stored as received, and the next run parses it again. If storing fails, this run
  // still uses the new descriptor.
  if (!write_file_atomic(cache_file(), text.data(), text.size(), why))
    engine::log::error(message("cannot store the descriptor: ") + why);
  _currentDesc = std::move(desc);
  // Runs after _currentDesc is replaced, because picture_pass reads it. An update forces every
  // picture, since a position may now belong to another app; a first download passes false.
  if (update_ui) co_await update_ui(cached);
}

engine::Routine<bool> PromoRefresh::downloadImage(int index) {
  if (!reachable() || !_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size())) co_return false;
  // Copied, because _currentDesc may be replaced while the download is awaited.
  const std::string url = _currentDesc->Items[static_cast<std::size_t>(index)].IconUrl;
  if (url.empty()) co_return false;
  engine::log::info("Path is " + log_safe(url));
  auto req = engine::net::Http::get(url, promo_http_options(max_picture_bytes));
  auto answered = engine::until([req] { return req->done(); });
  co_await answered;
  if (req->network_error() || req->http_error()) {
    engine::log::error(log_safe(req->error()));
    co_return false;
  }
  if (profile_->log_picture_body) engine::log::info(log_safe(req->text(), 256));
  const auto& body = req->bytes();
  std::string why;
  if (!write_file_atomic(picture_file(index), body.data(), body.size(), why, picture_check)) {
    engine::log::warning(message("picture of app ") + std::to_string(index) + " refused: " + why);
    co_return false;
  }
  co_return true;
}

engine::Routine<> PromoRefresh::picture_pass(bool forceReplace) {
  if (!_currentDesc) {
    engine::log::error(message("desciptor is NULL"));
    co_return;
  }
  const int count = static_cast<int>(_currentDesc->Items.size());
  // The count is fixed at the start but the descriptor may change during a wait: the loop ends if
  // it is gone, and downloadImage refuses a position past the end of a shorter list.
  for (int i = 0; i < count && _currentDesc; ++i) {
    if (!forceReplace && file_exists(picture_file(i))) continue;
    const bool ok = co_await downloadImage(i);
    // One failure does not stop the pass; without a stored file, the next unforced pass tries this
    // item again.
    if (!ok) engine::log::error(message("Failded to load image"));
  }
}

}  // namespace game::crosspromo
