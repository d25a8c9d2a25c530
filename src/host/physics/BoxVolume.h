#pragma once
// Lives with the 3D volume base.
#include "host/physics/Collider3D.h"
