// What the cameras see: sprites and shapes from far to near, and the glow of point lights.

#include <algorithm>
#include <tuple>

#include "host/render/Light.h"
#include "host/render/RendererState.h"
#include "host/render/Shape.h"
#include "host/render/Sprite.h"
#include "host/render/TileMap.h"

namespace host {

bool clipToScreen(SDL_Rect& src, SDL_FRect& dst, int flip, float W, float H) {
  if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= W && dst.y + dst.h <= H) return true;
  auto axis = [](int& s0, int& sLen, float& d0, float& dLen, float screen, bool mirrored) {
    float v0 = std::max(d0, 0.0f), v1 = std::min(d0 + dLen, screen);
    if (v1 <= v0 || dLen <= 0 || sLen <= 0) return false;
    // Fractions of the picture that show, measured from the picture's own start.
    float f0 = (v0 - d0) / dLen, f1 = (v1 - d0) / dLen;
    if (mirrored) std::tie(f0, f1) = std::make_pair(1 - f1, 1 - f0);
    int a = std::clamp(static_cast<int>(std::floor(f0 * sLen)), 0, sLen - 1);
    int b = std::clamp(static_cast<int>(std::ceil(f1 * sLen)), a + 1, sLen);
    float g0 = static_cast<float>(a) / sLen, g1 = static_cast<float>(b) / sLen;
    if (mirrored) std::tie(g0, g1) = std::make_pair(1 - g1, 1 - g0);
    float n0 = d0 + g0 * dLen, n1 = d0 + g1 * dLen;
    s0 += a;
    sLen = b - a;
    d0 = n0;
    dLen = n1 - n0;
    return true;
  };
  return axis(src.x, src.w, dst.x, dst.w, W, flip & SDL_FLIP_HORIZONTAL) &&
         axis(src.y, src.h, dst.y, dst.h, H, flip & SDL_FLIP_VERTICAL);
}

namespace {

// A tile layer: the chunks that overlap the view, tile by tile from the one atlas. Tile edges are
// rounded to whole pixels from the layer's origin, so neighbouring tiles meet without seams.
void drawTileMap(Renderer::State& s, const View& view, TileMap& tm, float z) {
  if (tm.width <= 0 || tm.height <= 0 || tm.image.empty()) return;
  Texture* tex = s.texture(tm.image, "TileMap", tm.entity());
  if (!tex) return;
  Vec3 origin = tm.entity().position();
  Vec2 o;
  float ppu;
  if (!view.project(Vec3(origin.x, origin.y, z), o, ppu)) return;
  const float cw = tm.tileSize.x * ppu, ch = tm.tileSize.y * ppu;
  if (!(cw > 0.01f && ch > 0.01f && cw < 1e5f && ch < 1e5f)) return;
  const int cols = std::max(1, tm.columns);
  const int tw = std::max(1, static_cast<int>(tm.tilePixels.x)), th = std::max(1, static_cast<int>(tm.tilePixels.y));
  // The visible cell range, then whole chunks around it.
  int c0 = std::max(0, static_cast<int>(std::floor(-o.x / cw)));
  int c1 = std::min(tm.width - 1, static_cast<int>(std::floor((view.w - o.x) / cw)));
  int r0 = std::max(0, static_cast<int>(std::floor(-o.y / ch)));
  int r1 = std::min(tm.height - 1, static_cast<int>(std::floor((view.h - o.y) / ch)));
  if (c0 > c1 || r0 > r1) return;
  const int chunk = std::clamp(tm.chunkSize, 1, 1024);
  Color c = times(tm.color, tm.sharedMaterial.color);
  SDL_SetTextureColorMod(tex->tex, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(tex->tex, byte(c.a));
  for (int cr = r0 / chunk; cr <= r1 / chunk; ++cr)
    for (int cc = c0 / chunk; cc <= c1 / chunk; ++cc) {
      const int rs = std::max(r0, cr * chunk), re = std::min(r1, cr * chunk + chunk - 1);
      const int cs = std::max(c0, cc * chunk), ce = std::min(c1, cc * chunk + chunk - 1);
      for (int row = rs; row <= re; ++row) {
        const int y0 = static_cast<int>(std::lround(o.y + row * ch)),
                  y1 = static_cast<int>(std::lround(o.y + (row + 1) * ch));
        for (int col = cs; col <= ce; ++col) {
          const int v = tm.cells[static_cast<size_t>(row) * tm.width + col];
          const int tile = TileMap::tileOf(v);
          if (tile < 0) continue;
          SDL_Rect src{tm.margin + (tile % cols) * (tw + tm.spacing), tm.margin + (tile / cols) * (th + tm.spacing), tw,
                       th};
          if (src.x + tw > tex->w || src.y + th > tex->h) continue;  // past the atlas
          const int x0 = static_cast<int>(std::lround(o.x + col * cw)),
                    x1 = static_cast<int>(std::lround(o.x + (col + 1) * cw));
          SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
          const bool h = v & TileMap::kFlipHorizontal, vf = v & TileMap::kFlipVertical;
          int flip = SDL_FLIP_NONE;
          double angle = 0;
          if (v & TileMap::kFlipDiagonal) {
            // Swapping the axes is a vertical mirror turned a quarter clockwise; the other two
            // mirrors, applied after it, trade places under the turn.
            angle = 90;
            if (vf) flip |= SDL_FLIP_HORIZONTAL;
            if (!h) flip |= SDL_FLIP_VERTICAL;
          } else {
            if (h) flip |= SDL_FLIP_HORIZONTAL;
            if (vf) flip |= SDL_FLIP_VERTICAL;
          }
          if (angle == 0) {
            // Whole tiles from copies scaled once, copied without blending where opaque.
            s.drawPicture(*tex, src,
                          SDL_FRect{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                                    static_cast<float>(dst.h)},
                          flip, c);
          } else {
            prepareTexture(tex->tex, false, c, false);
            SDL_RenderCopyEx(s.sdl, tex->tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
          }
        }
      }
    }
}

}  // namespace

namespace {

/// A shape: its outline as lines, or filled as a fan of triangles.
void drawShape(SDL_Renderer* r, const View& view, Shape& sh, float z) {
  auto pts = sh.worldPoints();
  if (pts.size() < 2) return;
  Color c = times(sh.color, sh.sharedMaterial.color);
  SDL_Color sc = sdlColor(c);
  std::vector<SDL_Vertex> verts;
  std::vector<SDL_FPoint> line;
  for (Vec2 p : pts) {
    Vec2 sp2;
    float ppu;
    if (!view.project(Vec3(p, z), sp2, ppu)) return;
    verts.push_back(SDL_Vertex{SDL_FPoint{sp2.x, sp2.y}, sc, SDL_FPoint{0, 0}});
    line.push_back(SDL_FPoint{sp2.x, sp2.y});
  }
  if (sh.outline || verts.size() < 3) {
    line.push_back(line.front());
    setDrawColor(r, c);
    SDL_RenderDrawLinesF(r, line.data(), static_cast<int>(line.size()));
  } else {
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < verts.size(); ++i)
      idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
  }
}

}  // namespace

void Renderer::State::updateDrawList(Game& game) {
  // Who draws this frame: the enabled drawables on active entities, in creation order.
  drawNow.clear();
  for (Drawable* d : game.findAll<Drawable>())
    if (d->enabled()) drawNow.push_back(d);
  bool same = drawNow.size() == drawMembers.size();
  for (size_t i = 0; same && i < drawNow.size(); ++i) same = drawMembers[i].get() == drawNow[i];
  bool resort = !same;
  if (!same) {
    drawMembers.assign(drawNow.begin(), drawNow.end());
    drawList.clear();
    drawList.reserve(drawNow.size());
    for (size_t i = 0; i < drawNow.size(); ++i) {
      DrawItem item;
      item.d = drawNow[i];
      item.seq = i;
      item.sprite = dynamic_cast<Sprite*>(item.d);
      if (!item.sprite) item.tileMap = dynamic_cast<TileMap*>(item.d);
      if (!item.sprite && !item.tileMap) item.shape = dynamic_cast<Shape*>(item.d);
      drawList.push_back(std::move(item));
    }
  }
  for (DrawItem& item : drawList) {
    const Entity& e = item.d->entity();
    if (e.transformVersion() != item.version) {
      item.version = e.transformVersion();
      item.position = e.position();
      item.rotation = e.rotation();
      item.scale = e.lossyScale();
    }
    if (!(item.position.z == item.z) || item.d->order != item.order) {
      item.z = item.position.z;
      item.order = item.d->order;
      resort = true;
    }
  }
  // Far to near; at the same depth, lower orders first; ties keep creation order.
  if (resort)
    std::sort(drawList.begin(), drawList.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.z != b.z) return a.z > b.z;
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
}

void Renderer::State::drawWorld(Game& game, const std::vector<Camera*>& cameras, float W, float H) {
  SDL_Renderer* r = sdl;
  updateDrawList(game);
  std::vector<Light*> lights;
  for (Light* l : game.findAll<Light>())
    if (l->enabled() && l->type == LightType::Point && l->intensity > 0 && l->range > 0) lights.push_back(l);

  bool first = true;
  for (Camera* cam : cameras) {
    View view{cam, cam->entity().position(), W, H};
    // The clear waits for the first thing drawn: an opaque picture over the whole screen (a
    // backdrop) makes it needless.
    bool clearPending = cam->clearBackground || first;
    auto clear = [&] {
      if (!clearPending) return;
      clearPending = false;
      Color bg = cam->backgroundColor;
      SDL_SetRenderDrawColor(r, byte(bg.r), byte(bg.g), byte(bg.b), 255);
      SDL_RenderClear(r);
    };
    first = false;
    for (DrawItem& item : drawList) {
      if (clearPending && !item.sprite) clear();
      if (item.sprite) {
        Sprite* sp = item.sprite;
        const std::string& imageName = sp->sharedMaterial.image.empty() ? sp->image : sp->sharedMaterial.image;
        if (item.textureGeneration != textureGeneration || imageName != item.imageName) {
          item.imageName = imageName;
          item.textureGeneration = textureGeneration;
          item.tex = imageName.empty() ? nullptr : texture(imageName, "Sprite", sp->entity());
        }
        Texture* tex = item.tex;
        if (!imageName.empty() && !tex) continue;
        SDL_Rect src{0, 0, 1, 1};
        if (tex) {
          int cols = std::clamp(sp->columns, 1, 4096), rows = std::clamp(sp->rows, 1, 4096);
          int fw = std::max(1, tex->w / cols), fh = std::max(1, tex->h / rows);
          int f = std::clamp(sp->frame, 0, cols * rows - 1);
          src = SDL_Rect{(f % cols) * fw, (f / cols) * fh, fw, fh};
          sp->imagePixels_ = Vec2(fw, fh);
        }
        Vec2 ws = sp->worldSize() * Vec2(std::abs(item.scale.x), std::abs(item.scale.y));
        Vec2 screen;
        float ppu;
        if (!view.project(item.position, screen, ppu)) continue;
        Vec2 size = ws * ppu;
        if (!(size.x < 1e6f && size.y < 1e6f && size.x > 0 && size.y > 0)) continue;  // degenerate or absurd
        // Off the screen whichever way it is turned: nothing more to work out.
        const float reach = 0.5f * glm::length(size) + glm::length((Vec2(0.5f, 0.5f) - sp->pivot) * size);
        if (screen.x + reach < 0 || screen.y + reach < 0 || screen.x - reach > W || screen.y - reach > H) continue;
        const Quat rot = item.rotation;
        Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
        // A side-view picture faces +x. Turned half-way about y it is mirrored; turned a quarter
        // way (edge-on to the camera) it shows the side its forward axis points to.
        float handedness = right.x * up.y - right.y * up.x;
        bool mirrored = std::fabs(handedness) > 1e-3f ? handedness < 0 : (rot * Vec3(0, 0, 1)).x < 0;
        float angle = std::atan2(-up.x, up.y) * kRad2Deg;
        // The pivot sits on the entity's position; turn the offset with the picture.
        Vec2 off = (Vec2(0.5f, 0.5f) - sp->pivot) * size;
        if (mirrored != sp->flipX) off.x = -off.x;
        float rad = -angle * kDeg2Rad;
        Vec2 offScreen(off.x * std::cos(rad) - (-off.y) * std::sin(rad),
                       off.x * std::sin(rad) + (-off.y) * std::cos(rad));
        Vec2 centre = screen + offScreen;
        SDL_FRect dst{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        const bool unturned = std::abs(angle) < 0.01f;
        if (unturned && (dst.x > W || dst.y > H || dst.x + dst.w < 0 || dst.y + dst.h < 0)) continue;
        Color c = times(sp->color, sp->sharedMaterial.color);
        int flip = SDL_FLIP_NONE;
        if (mirrored != sp->flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (sp->flipY) flip |= SDL_FLIP_VERTICAL;
        if (clearPending) {
          // A margin of a pixel, so no edge is left to how the renderer rounds the place.
          const bool covers = tex && unturned && tex->opaque && c.a >= 1.0f && dst.x <= -1 && dst.y <= -1 &&
                              dst.x + dst.w >= W + 1 && dst.y + dst.h >= H + 1;
          if (!covers) clear();
          clearPending = false;
        }
        if (tex && unturned && tex->uniform) {
          // A picture of one colour is that colour over its rectangle.
          SDL_FRect on = dst;
          SDL_Rect part = src;
          if (clipToScreen(part, on, flip, W, H)) fill(on, times(tex->colour, c));
        } else if (tex) {
          if (unturned) {
            drawPicture(*tex, src, dst, flip, c);
          } else {
            prepareTexture(tex->tex, tex->opaque, c, false);
            SDL_RenderCopyExF(r, tex->tex, &src, &dst, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
          }
        } else if (unturned) {
          fill(dst, c);
        } else {
          // A plain sprite turned: its four corners as two triangles.
          SDL_Color col = sdlColor(c);
          float ca = std::cos(rad), sa = std::sin(rad);
          SDL_Vertex v[4];
          const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
          for (int i = 0; i < 4; ++i) {
            Vec2 q = corners[i] * size;
            v[i] = SDL_Vertex{SDL_FPoint{centre.x + q.x * ca - q.y * sa, centre.y + q.x * sa + q.y * ca}, col,
                              SDL_FPoint{0, 0}};
          }
          const int idx[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
        }
      } else if (item.tileMap) {
        drawTileMap(*this, view, *item.tileMap, item.z);
      } else if (item.shape) {
        drawShape(r, view, *item.shape, item.z);
      }
    }
    clear();  // nothing was drawn
    if (glow)
      for (Light* l : lights) {
        Vec2 at;
        float ppu;
        if (!view.project(l->entity().position(), at, ppu)) continue;
        float radius = std::min(l->range * ppu, 1e5f);
        SDL_FRect dst{at.x - radius, at.y - radius, radius * 2, radius * 2};
        SDL_SetTextureColorMod(glow, byte(l->color.r), byte(l->color.g), byte(l->color.b));
        SDL_SetTextureAlphaMod(glow, byte(clamp01(l->intensity * 0.35f) * l->color.a));
        SDL_RenderCopyF(r, glow, nullptr, &dst);
      }
  }
}

}  // namespace host
