#pragma once
// The privacy panel: hides itself at the start once accepted ("PrivacyPolicy"), and links to the
// privacy policy.

#include "engine/core/Registry.h"

namespace game {

class PrivacyPanel_Kiv : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<PrivacyPanel_Kiv>& t);
  void start() override;
  // Opens the privacy policy (after the parental gate).
  void VisitWebsite();
  // Stores "PrivacyPolicy"; the panel stays (its button hides it separately).
  void AcceptOurPrivacyPolicy();
};

}  // namespace game
