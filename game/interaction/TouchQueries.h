#pragma once
// Class-wide touch queries; each keeps its last result in a class-wide field.
// Scenes name it "Utility".

#include <glm/vec2.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class TouchQueries : public engine::Behaviour {
 public:
  static engine::PerRuntime<bool> status;                          // last result of a click test
  static engine::PerRuntime<engine::TouchPhase> touchPhase;        // phase of the last queried touch
  static engine::PerRuntime<glm::vec2> vector2D_getPositonVector2;  // world point of the last single touch

  // True when exactly one touch is on the screen, in its first frame, and the topmost collider
  // under it (on the layers of `layer`) is `collider2D`.
  static bool isClicked_2D(const engine::Collider2D* collider2D);
  static bool isClicked_2Dlayer(const engine::Collider2D* collider2D, int layer);
  // Exactly one touch is on the screen.
  static bool isTouched();
  // The world point of the one touch on the screen; with none or several, the last such point.
  static glm::vec2 getPositionVector2();
  // The phase of touch `touchedIndex`; throws std::out_of_range when there is no such touch.
  static engine::TouchPhase getTouched_Phase2D(int touchedIndex);
  // The topmost collider on `layerToDetect` overlapping the box of `pCollider2D`'s bounds
  // centred on its object's position; nullptr when none.
  static engine::Collider2D* getCollider2DFromOverlapArea(const engine::Collider2D& pCollider2D, int layerToDetect);
};

}  // namespace game
