/*
 * Ties the panel to the stored "PrivacyPolicy" flag: accepting only writes 1, and the next start
 * reads it and deactivates the object.
 */
#include "game/shell/PrivacyPanel_Kiv.h"

#include "engine/core/SceneObject.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"

namespace game {

void PrivacyPanel_Kiv::reflect(engine::TypeBuilder<PrivacyPanel_Kiv>& t) {
  t.op("VisitWebsite", &PrivacyPanel_Kiv::VisitWebsite).op("AcceptOurPrivacyPolicy", &PrivacyPanel_Kiv::AcceptOurPrivacyPolicy);
}

void PrivacyPanel_Kiv::start() {
  // A missing key reads as 0, so the panel stays up until acceptance is stored.
  if (engine::Settings::get_int("PrivacyPolicy", 0) == 1) object().set_active(false);
}

void PrivacyPanel_Kiv::VisitWebsite() { open_after_gate((*AssignAdIds_Kiv::instance)->privacypolicy); }

void PrivacyPanel_Kiv::AcceptOurPrivacyPolicy() { engine::Settings::set_int("PrivacyPolicy", 1); }

}  // namespace game
