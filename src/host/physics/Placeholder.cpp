// The public headers of the physics service; the implementation follows.
#include "host/physics/Body2D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider.h"
#include "host/physics/Collider3D.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
