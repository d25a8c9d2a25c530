/*
 * Reads a material from any of its data forms, writes it back as an object, and registers the
 * fields shared by drawables.
 */
#include "host/render/Material.h"

#include "host/core/Json.h"
#include "host/core/Registry.h"

namespace host {

void Codec<Material>::read(const Json& v, Material& out, LoadContext& ctx) {
  // Starting blank keeps old values out of a reused object, and makes null mean the default
  // material.
  out = Material{};
  if (v.is_null()) return;
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    Color c;
    // Colour is tried first, so an image whose name parses as a colour needs the object form.
    if (parseColor(text, c)) {
      out.name = text;
      out.color = c;
    } else {
      out.name = text;
      out.image = text;
    }
    return;
  }
  if (v.is_array()) {
    Codec<Color>::read(v, out.color, ctx);
    return;
  }
  if (!v.is_object()) wrongKind(v, "a colour, an image name or {\"name\", \"color\", \"image\"}");
  // Each key's path is built from this saved one, so keys don't pile up in messages; the caller's
  // path is put back after the loop.
  const std::string where = ctx.where;
  for (auto it = v.begin(); it != v.end(); ++it) {
    ctx.where = where + "." + it.key();
    if (it.key() == "name")
      Codec<std::string>::read(it.value(), out.name, ctx);
    else if (it.key() == "color")
      Codec<Color>::read(it.value(), out.color, ctx);
    else if (it.key() == "image")
      Codec<std::string>::read(it.value(), out.image, ctx);
    else
      ctx.fail("unknown material field \"" + it.key() + "\" (name, color, image)");
  }
  ctx.where = where;
}

// The short forms are not kept: "red" comes back as an object with name and color.
void Codec<Material>::write(const Material& m, Json& out) {
  out = Json::object();
  if (!m.name.empty()) out["name"] = m.name;
  Codec<Color>::write(m.color, out["color"]);
  if (!m.image.empty()) out["image"] = m.image;
}

HOST_COMPONENT_NAMED(host::Drawable, "Drawable");

void Drawable::describe(TypeBuilder<Drawable>& t) {
  t.field("order", &Drawable::order, "Higher orders draw over lower ones at the same depth.")
      .field("sharedMaterial", &Drawable::sharedMaterial, "a tint and image shared by every drawable that names it");
}

}  // namespace host
