/*
 * Registers four sharing behaviours with the engine, each under a string equal to its class name;
 * a behaviour added to this group needs its own line in register_types.
 */
#include "game/sharing/Register.h"

#include "engine/core/Registry.h"
#include "game/sharing/CaptureScrn.h"
#include "game/sharing/GeneralScript.h"
#include "game/sharing/ShareScreenScript_Kiv.h"
#include "game/sharing/ToastMessage.h"

namespace game::sharing {

void register_types() {
  engine::register_type<GeneralScript>("GeneralScript");
  engine::register_type<ShareScreenScript_Kiv>("ShareScreenScript_Kiv");
  engine::register_type<ToastMessage>("ToastMessage");
  engine::register_type<CaptureScrn>("CaptureScrn");
}

}  // namespace game::sharing
