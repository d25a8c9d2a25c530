#pragma once
// What a drawable is painted with, and the base of everything drawn in the world.
//
// A material is a tint, an image, or both, shared by name: setting a drawable's
// sharedMaterial repaints it. In data a material is a colour ("red", "#FF7F00", [r, g, b]),
// an image name ("hull.png"), or an object {"name": .., "color": .., "image": ..}.

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

struct Material {
  std::string name;
  Color color;        // multiplies the drawable's own colour
  std::string image;  // under assets/sprites; replaces a sprite's image when set
  bool empty() const { return name.empty() && image.empty() && color == Color::white(); }
  bool operator==(const Material&) const = default;
};

template <>
struct Codec<Material> {
  static const char* kind() { return "material"; }
  static void read(const Json& v, Material& out, LoadContext& ctx);
  static void write(const Material& m, Json& out);
};

/// Sprites and shapes: drawn from far to near (larger z first), and at equal z by order.
class Drawable : public Component {
 public:
  /// Higher orders draw over lower ones at the same depth.
  int order = 0;
  Material sharedMaterial;

  void setSharedMaterial(const Material& m) { sharedMaterial = m; }
  /// The world rectangle covered (centre and half-extents), ignoring rotation.
  virtual Bounds bounds() const = 0;

  static void describe(TypeBuilder<Drawable>& t);
};

}  // namespace host
