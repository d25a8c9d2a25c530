/*
 * Binds the image widget's fields to their names in data and holds its fill fraction within 0..1.
 */
#include "host/render/Image.h"

#include <cmath>

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::Image, "Image");

// The fillAmount entry points at the private member, not at the setter, so a loaded value is still
// raw until onCreate runs.
void Image::describe(TypeBuilder<Image>& t) {
  t.field("image", &Image::image, "under assets/sprites; \"\" draws a plain rectangle of `color`")
      .field("color", &Image::color, "multiplies the drawable's own colour")
      .field("fillMethod", &Image::fillMethod, "how a partial fill is cut: horizontal or vertical")
      .field("fillOrigin", &Image::fillOrigin, "the side the fill starts from")
      .field("fillAmount", &Image::fillAmount_, "0..1 of the image shown")
      .field("slice", &Image::slice, "picture pixels of the border kept unstretched (nine-slice frame); 0: none")
      .field("sliceScale", &Image::sliceScale,
             "display pixels per picture pixel of that border, at a 540 px short side")
      .field("preserveAspect", &Image::preserveAspect,
             "the picture kept at its aspect ratio, centred in the rectangle");
  t.companion<LayoutRect>();
}

// Not-a-number is caught before the clamp, because each ordered comparison with it is false and
// limits alone may not stop it. 1.7 is stored as 1, -0.2 as 0.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount); }

// An authored fill goes through the same rule as one set by code.
void Image::onCreate() { setFillAmount(fillAmount_); }

}  // namespace host
