/*
 * Binds each interaction behaviour class to the string under which scenes refer to it. One call
 * covers these classes and, through its last step, the ambient ones as well. The string and the
 * class name are independent, so a class can be renamed in code while its string stays as the
 * scenes have it.
 */
#include "game/interaction/Register.h"

#include "game/interaction/AnimateOnTouch.h"
#include "game/interaction/Barbecue.h"
#include "game/interaction/Bin.h"
#include "game/interaction/BrushHair.h"
#include "game/interaction/Cart.h"
#include "game/interaction/Clock.h"
#include "game/interaction/Coffee.h"
#include "game/interaction/DragAndDrop.h"
#include "game/interaction/Dust.h"
#include "game/interaction/DustBrush.h"
#include "game/interaction/FreeDrag.h"
#include "game/interaction/Hair.h"
#include "game/interaction/HoldingItem.h"
#include "game/interaction/KeepInsideZone.h"
#include "game/interaction/LiftWhileHeld.h"
#include "game/interaction/MarkingTool.h"
#include "game/interaction/Mask.h"
#include "game/interaction/PressSound.h"
#include "game/interaction/RegisterAmbient.h"
#include "game/interaction/RestingPlace.h"
#include "game/interaction/SeatSpot.h"
#include "game/interaction/SideDrag.h"
#include "game/interaction/stamp.h"
#include "game/interaction/SwipeOutCopy.h"
#include "game/interaction/TouchQueries.h"

namespace game::interaction {

void register_types() {
  engine::register_type<DragAndDrop>("DragAndDrop");
  // Several strings differ from their class, as "Utility" does for TouchQueries; search for the
  // string, not the class, when tracing a scene object to its code.
  engine::register_type<TouchQueries>("Utility");
  engine::register_type<PressSound>("PressSound");
  engine::register_type<FreeDrag>("Drag");
  // "Drag", "Drag1" and "Drag2" are three separate classes, not variants of one registration.
  engine::register_type<SideDrag>("Drag1");
  engine::register_type<MarkingTool>("Drag2");
  engine::register_type<LiftWhileHeld>("Draging");
  engine::register_type<SwipeOutCopy>("Drag_Item");
  engine::register_type<SeatSpot>("characterCollider2");
  engine::register_type<HoldingItem>("HoldingItem");
  engine::register_type<Mask>("Mask");
  engine::register_type<KeepInsideZone>("Room3SafeCol");
  engine::register_type<Cart>("Cart");
  engine::register_type<Coffee>("Coffee");
  // This string names the resting place behaviour and has nothing to do with the engine's
  // Collision2D contact data.
  engine::register_type<RestingPlace>("Collision");
  engine::register_type<AnimateOnTouch>("Needle");
  engine::register_type<BrushHair>("BrushHair");
  engine::register_type<DustBrush>("DustBrush");
  engine::register_type<stamp>("stamp");
  engine::register_type<Bin>("Bin");
  engine::register_type<Barbecue>("BarbiQ");
  engine::register_type<Dust>("Dust");
  engine::register_type<Hair>("Hair");
  engine::register_type<Clock>("Clock");
  // The ambient types join in here, so a caller of this function need not register them itself.
  register_ambient_types();
}

}  // namespace game::interaction
