#pragma once
// BoxCollider, CircleCollider and PolygonCollider live with their base.
#include "host/physics/Collider.h"
