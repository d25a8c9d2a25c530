// Debug shapes (lines, boxes, crosses in world space) drawn over everything for each camera.

#include "host/render/RendererState.h"

namespace host {

// Replays lastShapes once per camera, in the order given, so shapes come out at their own place in
// each view. Points go through View::project, which also yields the pixels per unit that sizes
// boxes and crosses. A shape whose needed point cannot be projected is left out; a line needs both
// ends.
void Renderer::State::drawDebug(const std::vector<Camera*>& cameras, float W, float H) {
  SDL_Renderer* r = sdl;
  for (Camera* cam : cameras) {
    View view{cam, cam->entity().position(), W, H};
    for (const DebugShape& d : lastShapes) {
      setDrawColor(r, d.color);
      Vec2 a, b;
      float ppu;
      switch (d.kind) {
        case DebugShape::Kind::Line:
          if (view.project(d.a, a, ppu) && view.project(d.b, b, ppu)) SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y);
          break;
        case DebugShape::Kind::Box:
        case DebugShape::Kind::FilledBox: {
          // d.a is the centre and d.b the size. World y points up, so the screen's top-left corner
          // adds half the height: centre (0, 0), size (2, 4) projects (-1, 2).
          if (!view.project(Vec3(d.a.x - d.b.x * 0.5f, d.a.y + d.b.y * 0.5f, d.a.z), a, ppu)) break;
          SDL_FRect box{a.x, a.y, d.b.x * ppu, d.b.y * ppu};
          if (d.kind == DebugShape::Kind::FilledBox)
            SDL_RenderFillRectF(r, &box);
          else
            SDL_RenderDrawRectF(r, &box);
          break;
        }
        case DebugShape::Kind::Cross:
          if (!view.project(d.a, a, ppu)) break;
          {
            float h = d.b.x * 0.5f * ppu;
            SDL_RenderDrawLineF(r, a.x - h, a.y, a.x + h, a.y);
            SDL_RenderDrawLineF(r, a.x, a.y - h, a.x, a.y + h);
          }
          break;
      }
    }
  }
}

}  // namespace host
