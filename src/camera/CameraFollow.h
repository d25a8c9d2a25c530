#pragma once
// The level camera. It keeps a focus area that the character's collision box pushes around:
// while the box stays inside, nothing moves; when it crosses an edge the area shifts by exactly
// the overlap. The camera sits on the area's centre, raised by verticalOffset, led sideways by
// a smoothed look-ahead in the direction the character pushes, and smoothed vertically.
// Runs in the late tick, after the character has moved for the frame.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

class Controller2D;
namespace host {
template <class T>
class TypeBuilder;
}

class CameraFollow : public host::Component {
 public:
  /// A rectangle that only translates: update() shifts it so that it contains the target box.
  struct FocusArea {
    host::Vec2 centre{0, 0};
    host::Vec2 velocity{0, 0};  // the shift of the last update, world units per update

    FocusArea() = default;
    /// Centred sideways on the box, bottom edge on the box's bottom, extending upward.
    FocusArea(const host::Bounds& targetBounds, host::Vec2 size);
    void Update(const host::Bounds& targetBounds);

    static void describe(host::TypeBuilder<FocusArea>& t);

    float Left() const { return left; }
    float Right() const { return right; }
    float Top() const { return top; }
    float Bottom() const { return bottom; }

   private:
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
  };

  host::Ref<Controller2D> target;
  float verticalOffset = 0;      // world units above the area's centre
  float lookAheadDstX = 0;       // full look-ahead, world units
  float lookSmoothTimeX = 0;     // seconds
  float verticalSmoothTime = 0;  // seconds
  host::Vec2 focusAreaSize{0, 0};

 private:
  FocusArea focusArea;
  float currentLookAheadX = 0;
  float targetLookAheadX = 0;
  float lookAheadDirX = 0;
  float smoothLookVelocityX = 0;
  float smoothVelocityY = 0;
  bool lookAheadStopped = false;

 public:
  static void describe(host::TypeBuilder<CameraFollow>& t);

  void onStart() override;
  void lateTick() override;
  void debugDrawPass() override;

  const FocusArea& area() const { return focusArea; }
  float lookAhead() const { return currentLookAheadX; }
  float lookAheadTarget() const { return targetLookAheadX; }
};
