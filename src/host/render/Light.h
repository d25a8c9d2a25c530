#pragma once
// A light as data (colour, intensity, range, type, shadows). Point lights add a soft glow of
// their colour, `range` world units in radius, over the sprites behind the widgets.

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

enum class LightType { Point, Spot, Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color;
  float intensity = 1;
  /// World units.
  float range = 10;
  /// Cone angle in degrees (spot lights).
  float spotAngle = 30;
  LightShadows shadows = LightShadows::None;

  static void describe(TypeBuilder<Light>& t);
};

}  // namespace host

HOST_ENUM_NAMES(host::LightType, {host::LightType::Point, "point"}, {host::LightType::Spot, "spot"},
                {host::LightType::Directional, "directional"});
HOST_ENUM_NAMES(host::LightShadows, {host::LightShadows::None, "none"}, {host::LightShadows::Hard, "hard"},
                {host::LightShadows::Soft, "soft"});
