#include "host/render/Image.h"

#include <cmath>

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::Image, "Image");

void Image::describe(TypeBuilder<Image>& t) {
  t.field("image", &Image::image)
      .field("color", &Image::color)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount_);
  t.companion<LayoutRect>();
}

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount); }

// An authored fill goes through the same rule as one set by code.
void Image::onCreate() { setFillAmount(fillAmount_); }

}  // namespace host
