/*
 * Binds the decorative behaviours to their scene names, in the same way as the main interaction
 * list, which calls this function as its last step. Each entry pairs a class with a string, and
 * the string is what a scene has to match. A new ambient behaviour needs both its header above and
 * an entry below before a scene can name it.
 */
#include "game/interaction/RegisterAmbient.h"

#include "game/interaction/ArrowEffect.h"
#include "game/interaction/BackgroundFlicker.h"
#include "game/interaction/BlinkEffect.h"
#include "game/interaction/Blinking.h"
#include "game/interaction/ButtonEffect.h"
#include "game/interaction/CloudEffect.h"
#include "game/interaction/CloudMovement.h"
#include "game/interaction/DownArrowEffect.h"
#include "game/interaction/DriftAcross.h"
#include "game/interaction/IndicatorEffect.h"
#include "game/interaction/LeftArrowEffect.h"
#include "game/interaction/Lights.h"
#include "game/interaction/MouthTalk.h"
#include "game/interaction/MoveLeftRight.h"
#include "game/interaction/PlayButtonTween.h"
#include "game/interaction/punchScale.h"
#include "game/interaction/RotateItem.h"
#include "game/interaction/Rotation.h"
#include "game/interaction/RotationAnim.h"
#include "game/interaction/ScaleBtnEffect.h"
#include "game/interaction/SwingingLamp.h"
#include "game/interaction/TweenMoveHelper.h"
#include "game/interaction/TweenRotateHelper.h"
#include "game/interaction/TweenScaleHelper.h"

namespace game::interaction {

void register_ambient_types() {
  engine::register_type<Blinking>("Blinking");
  // The numbered names lead to unrelated classes: "Blinking1" is the talking mouth and "Blinking2"
  // the background flicker, while plain "Blinking" is a class of its own.
  engine::register_type<MouthTalk>("Blinking1");
  engine::register_type<BackgroundFlicker>("Blinking2");
  engine::register_type<Lights>("Lights");
  // The spelling of this string is part of the scene data, so changing it here alone would leave
  // the lamps in the scenes without their behaviour.
  engine::register_type<SwingingLamp>("LighsMovement");
  engine::register_type<RotateItem>("RotateItem");
  engine::register_type<BlinkEffect>("BlinkEffect");
  engine::register_type<CloudEffect>("CloudEffect");
  engine::register_type<IndicatorEffect>("IndicatorEffect");
  // Lower-case "cloud" is a different entry from "CloudEffect" and "CloudMovement".
  engine::register_type<DriftAcross>("cloud");
  engine::register_type<MoveLeftRight>("MoveLeftRight");
  engine::register_type<CloudMovement>("CloudMovement");
  // Rotation has a fixed speed, whereas RotateItem above takes its speed from a field.
  engine::register_type<Rotation>("Rotation");
  engine::register_type<ArrowEffect>("ArrowEffect");
  engine::register_type<ButtonEffect>("ButtonEffect");
  engine::register_type<DownArrowEffect>("DownArrowEffect");
  engine::register_type<LeftArrowEffect>("LeftArrowEffect");
  engine::register_type<PlayButtonTween>("PlayButtonTween");
  engine::register_type<RotationAnim>("RotationAnim");
  engine::register_type<ScaleBtnEffect>("ScaleBtnEffect");
  engine::register_type<punchScale>("punchScale");
  engine::register_type<TweenMoveHelper>("TweenMoveHelper");
  engine::register_type<TweenRotateHelper>("TweenRotateHelper");
  engine::register_type<TweenScaleHelper>("TweenScaleHelper");
}

}  // namespace game::interaction
