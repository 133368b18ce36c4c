/*
 * Registers the room behaviours with the engine, each under a string equal to its class name.
 */
#include "game/rooms/Register.h"

#include "game/rooms/Dentist.h"
#include "game/rooms/EatScript.h"
#include "game/rooms/Eating.h"
#include "game/rooms/EatingBiteMarks.h"
#include "game/rooms/Eating_scene.h"
#include "game/rooms/FinalScene.h"
#include "game/rooms/FoodRefill.h"
#include "game/rooms/Kitchen.h"
#include "game/rooms/Library.h"
#include "game/rooms/MailOffice.h"
#include "game/rooms/Saloon.h"
#include "game/rooms/ovenCollider.h"

namespace game::rooms {

// The strings are written by hand, so renaming a class does not change its registered name. To add
// a behaviour here, include its header above as well, since the template needs the class.
void register_types() {
  engine::register_type<Saloon>("Saloon");
  engine::register_type<Dentist>("Dentist");
  engine::register_type<Kitchen>("Kitchen");
  engine::register_type<ovenCollider>("ovenCollider");
  engine::register_type<MailOffice>("MailOffice");
  engine::register_type<Library>("Library");
  engine::register_type<Eating>("Eating");
  engine::register_type<Eating_scene>("Eating_scene");
  engine::register_type<EatScript>("EatScript");
  engine::register_type<FinalScene>("FinalScene");
  engine::register_type<FoodRefill>("FoodRefill");
}

}  // namespace game::rooms
