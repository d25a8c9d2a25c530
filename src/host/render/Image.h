#pragma once
// A picture (or a plain colour when no image is given) filling the entity's LayoutRect.
// A fill image shows only part of itself: fillAmount 0.5 with a horizontal fill draws the
// left half (the right half with fillOrigin "end"); vertical fills grow from the bottom.

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

enum class FillMethod { None, Horizontal, Vertical };
enum class FillOrigin { Start, End };

class Image : public Component {
 public:
  std::string image;  // under assets/sprites; "" draws a plain rectangle of `color`
  Color color;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  /// Nine-slice frames: the picture's border this many of its pixels wide (0: none) keeps its
  /// shape, corners unstretched, drawn sliceScale display pixels per picture pixel on a screen
  /// whose short side is 540 px (in proportion on others), smaller only where the rectangle is
  /// too small for two borders; the edges stretch along their length, the middle both ways.
  float slice = 0;
  float sliceScale = 1;
  /// The picture kept at its own aspect ratio: as large as fits the rectangle, centred in it.
  bool preserveAspect = false;

  /// How much of the image shows, within 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Stored within 0..1: above 1 keeps exactly 1, below 0 (or not a number) keeps 0.
  void setFillAmount(float amount);

  void onCreate() override;
  static void describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace host

HOST_ENUM_NAMES(host::FillMethod, {host::FillMethod::None, "none"}, {host::FillMethod::Horizontal, "horizontal"},
                {host::FillMethod::Vertical, "vertical"});
HOST_ENUM_NAMES(host::FillOrigin, {host::FillOrigin::Start, "start"}, {host::FillOrigin::End, "end"});
