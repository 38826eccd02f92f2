#include "gameplay/sources/gravity_controller.h"

#include "engine/core/application.h"
#include "engine/physics/physics_world.h"

// There is no cloth simulation in this engine; the physics world's gravity is all there is.
void GravityController::Awake() { engine::PhysicsWorld::Of(App()).SetGravity(gravity); }
