/*
 * Builds a hidden full-screen ad view once, then copies the state of an ad into it on each show
 * call. build creates the backdrop, the card and the close button under one root and keeps
 * references to the parts that change later, so it has to run before show. Control flows back by
 * another path: a click on the close button goes to the services and leaves the view as it is, and
 * the view follows when show next receives a different ad state.
 */
#include "app/overlay/TestAdView.h"

#include <algorithm>

#include "app/overlay/AdTexts.h"
#include "app/overlay/OverlayStyle.h"
#include "app/overlay/UiParts.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "services/Runtime.h"

namespace overlay {
namespace {

using engine::ui::Alignment;

void press_close() {
  // The services are only asked for once they are known to run; a click that arrives outside that
  // time is logged and dropped.
  if (!services::running()) {
    engine::log::warning("Test ad close pressed, but the services are not running");
    return;
  }
  if (!services::current().press_close()) engine::log::warning("Test ad close pressed, but the ad cannot be closed now");
}

}  // namespace

void TestAdView::build(engine::SceneObject& canvas, CornerSprites& corners) {
  engine::SceneObject& root = make_element("TestAd", canvas, {0, 0}, {style::screen_width, style::screen_height});
  root_ = &root;

  // The backdrop is a button that does nothing: a press on it stays in the overlay and never
  // reaches the game's buttons or world objects below.
  engine::SceneObject& backdrop = make_element("TestAdBackdrop", root, {0, 0}, {style::screen_width, style::screen_height});
  add_image(backdrop, style::ad_backdrop, true);
  auto& blocker = backdrop.add_component<engine::ui::Button>();
  blocker.pressed_color = engine::Color::white();  // no pressed look

  build_card(root, corners);
  build_close_button(root, corners);
  // Hidden last, once all children exist; show switches the root on when there is an ad.
  root.set_active(false);
}

void TestAdView::build_card(engine::SceneObject& root, CornerSprites& corners) {
  engine::SceneObject& card = make_element("TestAdCard", root, {0, 0}, {style::ad_card_width, style::ad_card_height});
  card_.build(card, corners);
  card_.layout({style::ad_card_width, style::ad_card_height}, style::ad_card_radius);
  card_.set_color(style::ad_card);

  // The texts are centred on the card, so taking off 100 leaves a margin of 50 on each side.
  const float inner = style::ad_card_width - 100;
  title_ = &add_text(make_element("TestAdTitle", card, {0, 140}, {inner, 160}), style::ad_title, 120,
                     Alignment::middle_center);
  source_ = &add_text(make_element("TestAdSource", card, {0, 0}, {inner, 80}), style::ad_detail, 52,
                      Alignment::middle_center);
  status_ = &add_text(make_element("TestAdStatus", card, {0, -120}, {inner, 60}), style::ad_detail, 36,
                      Alignment::middle_center);

  const glm::vec2 bar{700, 12};
  // Track and fill share one position and size, so a fill amount of 1 covers the track exactly.
  add_image(make_element("TestAdProgressTrack", card, {0, -210}, bar), style::ad_progress_track, false);
  progress_ = &add_image(make_element("TestAdProgress", card, {0, -210}, bar), style::ad_progress_fill, false);
}

void TestAdView::build_close_button(engine::SceneObject& root, CornerSprites& corners) {
  // Positions count from the parent's centre with y upwards, so this is the top right corner,
  // moved in by the inset on both axes.
  const glm::vec2 centre{style::screen_width / 2 - style::close_inset, style::screen_height / 2 - style::close_inset};
  engine::SceneObject& close = make_element("TestAdClose", root, centre, {style::close_hit_size, style::close_hit_size});
  close_ = &close;
  // The press area is an invisible square; the disc and the cross are drawn inside it.
  add_image(close, engine::Color::clear(), true);
  close.add_component<engine::ui::Button>().on_click.add_listener(press_close);

  engine::SceneObject& disc = make_element("TestAdCloseDisc", close, {0, 0}, {0, 0});
  close_disc_.build(disc, corners);
  const float d = 2.0f * style::close_radius;
  close_disc_.layout({d, d}, style::close_radius);
  close_disc_.set_color(style::close_disc);
  add_text(make_element("TestAdCloseGlyph", close, {0, 3}, {d, d}), style::close_glyph, 64, Alignment::middle_center)
      .text = "×";
  // The button has its own hidden state besides the root's, because the ad is on screen before it
  // may be closed.
  close.set_active(false);
}

bool TestAdView::show(const std::optional<services::ads::AdOverlay>& ad) {
  set_shown(root_.get(), ad.has_value());
  // The remembered kind, network and status stay as they are while hidden, matching the texts that
  // also stay.
  if (!ad) return false;
  if (shown_kind_ != ad->kind || shown_network_ != ad->network) {
    shown_kind_ = ad->kind;
    shown_network_ = ad->network;
    set_text(source_.get(), ad_source_line(*ad));
  }
  set_text(title_.get(), ad->label);
  if (const int key = ad_status_key(*ad); key != shown_status_) {
    shown_status_ = key;
    set_text(status_.get(), ad_status_line(*ad));
  }
  if (engine::ui::Image* bar = progress_.get()) {
    // The floor keeps a zero wait from dividing by zero. With 3 of 5 seconds shown the bar gets
    // 0.6; past the wait the ratio exceeds 1 and is passed on unclamped.
    const double close_after = std::max(ad->close_after_seconds, 1e-6);
    bar->set_fill_amount(static_cast<float>(ad->seconds_shown / close_after));
  }
  engine::SceneObject* close = close_.get();
  set_shown(close, ad->close_visible);
  // Without the null test, a missing button would equal a null pressed object and count as
  // pressed.
  const bool pressed = close && engine::ui::EventSystem::pressed_object() == close;
  close_disc_.set_color(pressed ? style::close_disc_pressed : style::close_disc);
  return true;
}

}  // namespace overlay
