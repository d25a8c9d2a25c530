/*
 * Turns JSON values into field values and back, and runs the method calls bound in data. Reading
 * has two phases: plain values are checked and stored at once, while anything that names an entity
 * is queued through LoadContext::later and filled in when the fixups run, because that entity may
 * not exist yet. Until then the context and the field being read must stay at the same address, as
 * the queued functions keep pointers to both. Input a reader refuses ends in a LoadError.
 */
#include "host/core/Codec.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>

#include "host/core/Game.h"
#include "host/core/Json.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"

namespace host {

std::string jsonKindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    // The library keeps signed and unsigned integers as separate kinds; both are one kind to
    // whoever edits the file.
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

void wrongKind(const Json& v, const char* expected) {
  throw LoadError(std::string("expected ") + expected + ", got " + jsonKindName(v));
}

std::string loadFailureText(const std::exception& e) {
  if (dynamic_cast<const LoadError*>(&e)) return e.what();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "too large to load (memory ran out)";
  if (dynamic_cast<const std::length_error*>(&e)) return std::string("too large to load (") + e.what() + ")";
  // Takes only the error code's message, because what() of a filesystem_error also carries the
  // function name and the paths.
  if (const auto* fe = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
    return "a file cannot be looked at (" + fe->code().message() + ")";
  std::string what = e.what();
  // The library's prefix is cut up to "] ", so the example below ends as "a value of the wrong
  // kind (type must be string, but is number)".
  if (what.rfind("[json.exception.", 0) == 0) {
    // "[json.exception.type_error.302] type must be string, but is number"
    if (auto k = what.find("] "); k != std::string::npos) what = what.substr(k + 2);
    return "a value of the wrong kind (" + what + ")";
  }
  return what;
}

float floatOf(const Json& v) {
  if (!v.is_number()) wrongKind(v, "a number");
  const double d = v.get<double>();
  // Written as a negated <= so that NaN, for which every comparison is false, is refused along
  // with values that are too large. The test is made on the double, before the cast could
  // overflow.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw LoadError("the number " + v.dump() + " is outside the range of a float (at most 3.4e38 either way)");
  return static_cast<float>(d);
}

void LoadContext::later(std::function<void()> fn) {
  // where, scope and entityPath are copied now because the context moves on to other fields and
  // entities before the fixup runs. They are put back first, so that resolve searches the scope
  // the reference was written in. The context itself is held by pointer and must outlive its
  // fixups.
  fixups.push_back([this, fn = std::move(fn), w = where, s = scope, p = entityPath] {
    where = w;
    scope = s;
    entityPath = p;
    try {
      fn();
    } catch (const LoadError& e) {
      // Gives, for example, "entity 'Level/Player', Player.target: no entity with id or name
      // 'door'".
      throw LoadError("entity '" + p + "'" + (w.empty() ? "" : ", " + w) + ": " + e.what());
    }
  });
}

Entity* LoadContext::resolve(const std::string& id) const {
  // Searches from the innermost scope outwards, and within a scope an id wins over a name. A name
  // shared by several entities fails at once, even if an outer scope has a unique match, so a
  // reference never silently skips past the nearer entities.
  for (IdScope* s = scope; s; s = s->parent) {
    if (auto it = s->ids.find(id); it != s->ids.end()) return it->second;
    if (auto it = s->nameCounts.find(id); it != s->nameCounts.end()) {
      if (it->second > 1)
        fail("'" + id + "' names " + std::to_string(it->second) + " entities; give the one you mean an \"id\"");
      return s->names.at(id);
    }
  }
  // The HUD of a shared template and the player placed beside it refer to each other: look in
  // the other scopes of the file, taking an id only when one entity has it.
  if (fileScopes) {
    Entity* found = nullptr;
    int count = 0;
    // Only ids are compared here, not names: a name that is out of reach stays unresolved.
    for (const auto& s : *fileScopes) {
      if (auto it = s->ids.find(id); it != s->ids.end() && it->second != found) {
        found = it->second;
        ++count;
      }
    }
    if (count == 1) return found;
    if (count > 1)
      fail("'" + id + "' is the id of " + std::to_string(count) +
           " entities in different templates; refer to one in reach");
  }
  fail("no entity with id or name '" + id + "'");
}

int LoadContext::layerIndex(const std::string& name) const {
  // With no project there are no layers, so every name is refused.
  int i = project ? project->layerIndex(name) : -1;
  if (i < 0) fail("unknown layer '" + name + "'");
  return i;
}

void LoadContext::fail(const std::string& message) const { throw LoadError(message); }

const std::string& textOf(const Json& v, const char* expected) {
  if (!v.is_string()) wrongKind(v, expected);
  // The reference points into v and is valid only while v lives unchanged.
  return v.get_ref<const std::string&>();
}

void writeText(Json& out, const char* text) { out = text; }
void writeNull(Json& out) { out = nullptr; }

void readList(const Json& v, LoadContext& ctx, const std::function<void(size_t)>& size,
              const std::function<void(size_t, const Json&)>& item) {
  if (!v.is_array()) wrongKind(v, "a list");
  // Called before the first item so the caller can give the list its final size; growing it later
  // would move slots that queued fixups point to.
  size(v.size());
  std::string where = ctx.where;
  for (size_t i = 0; i < v.size(); ++i) {
    // Built from the saved prefix, so nested lists add up: "Player.paths" becomes
    // "Player.paths[2]" and then "Player.paths[2][0]". When an item throws, where is not restored
    // and still names that item.
    ctx.where = where + "[" + std::to_string(i) + "]";
    item(i, v[i]);
  }
  ctx.where = where;
}

void writeList(Json& out, size_t n, const std::function<void(size_t, Json&)>& item) {
  // Set first so that a list of no items is written as [] and not null.
  out = Json::array();
  for (size_t i = 0; i < n; ++i) {
    Json one;
    item(i, one);
    out.push_back(std::move(one));
  }
}

void Codec<bool>::read(const Json& v, bool& out, LoadContext&) {
  if (!v.is_boolean()) wrongKind(v, "true or false");
  out = v.get<bool>();
}
void Codec<bool>::write(bool v, Json& out) { out = v; }

void Codec<int>::write(int v, Json& out) { out = v; }

void Codec<float>::read(const Json& v, float& out, LoadContext&) { out = floatOf(v); }
void Codec<float>::write(float v, Json& out) { out = v; }

void Codec<std::string>::read(const Json& v, std::string& out, LoadContext&) {
  if (!v.is_string()) wrongKind(v, "a string");
  out = v.get<std::string>();
}
void Codec<std::string>::write(const std::string& v, Json& out) { out = v; }

void Codec<Vec2>::write(Vec2 v, Json& out) { out = Json::array({v.x, v.y}); }
void Codec<Vec3>::write(Vec3 v, Json& out) { out = Json::array({v.x, v.y, v.z}); }
// Rotations are authored as Euler degrees and share the Vec3 reader, so [x, y] is accepted here
// too, with z = 0.
void Codec<Quat>::read(const Json& v, Quat& out, LoadContext& ctx) {
  Vec3 e;
  Codec<Vec3>::read(v, e, ctx);
  out = quatFromEuler(e);
}
void Codec<Quat>::write(Quat q, Json& out) { Codec<Vec3>::write(eulerFromQuat(q), out); }
void Codec<Color>::write(Color c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }
void Codec<Rect>::write(Rect r, Json& out) { out = Json::array({r.x, r.y, r.width, r.height}); }
void Codec<LayerMask>::write(LayerMask m, Json& out) { out = m.bits; }
void Codec<TemplateRef>::write(const TemplateRef& t, Json& out) {
  if (t.empty())
    out = nullptr;
  else
    out = t.name;
}

void Codec<int>::read(const Json& v, int& out, LoadContext&) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    auto x = v.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) throw LoadError("integer out of range");
    out = static_cast<int>(x);
    return;
  }
  // Whole numbers written as floats are accepted: 3.0 and 1e3 read as 3 and 1000, while 3.5 is
  // refused. The bound keeps the cast within int.
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
      out = static_cast<int>(d);
      return;
    }
  }
  wrongKind(v, "an integer");
}

namespace {
// Fills only as many entries as the list has. `out` must have room for maxCount, and a caller with
// minCount below maxCount must preset the entries that may be left out.
void readFloats(const Json& v, float* out, size_t minCount, size_t maxCount, const char* expected) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) wrongKind(v, expected);
  for (size_t i = 0; i < v.size(); ++i) {
    out[i] = floatOf(v[i]);
  }
}
}  // namespace

void Codec<Vec2>::read(const Json& v, Vec2& out, LoadContext&) {
  float f[2];
  readFloats(v, f, 2, 2, "[x, y]");
  out = {f[0], f[1]};
}

void Codec<Vec3>::read(const Json& v, Vec3& out, LoadContext&) {
  float f[3] = {0, 0, 0};
  readFloats(v, f, 2, 3, "[x, y, z]");
  out = {f[0], f[1], f[2]};
}

void Codec<Color>::read(const Json& v, Color& out, LoadContext&) {
  if (v.is_string()) {
    if (!parseColor(v.get<std::string>(), out))
      throw LoadError("unknown colour \"" + v.get<std::string>() + "\" (a name or #RRGGBB[AA])");
    return;
  }
  // The preset 1 is the alpha of a three-number colour: [1, 0, 0] reads as opaque red.
  float f[4] = {1, 1, 1, 1};
  readFloats(v, f, 3, 4, "[r, g, b, a], a colour name or #RRGGBB");
  out = {f[0], f[1], f[2], f[3]};
}

void Codec<Rect>::read(const Json& v, Rect& out, LoadContext&) {
  float f[4];
  readFloats(v, f, 4, 4, "[x, y, width, height]");
  out = {f[0], f[1], f[2], f[3]};
}

void Codec<LayerMask>::read(const Json& v, LayerMask& out, LoadContext& ctx) {
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
    auto x = v.get<unsigned long long>();
    if (x > 0xFFFFFFFFull) throw LoadError("layer mask out of range");
    out.bits = static_cast<std::uint32_t>(x);
    return;
  }
  if (!v.is_array()) wrongKind(v, "a list of layer names");
  // Each name sets one bit, so layers with index 0 and 3 give 1 | 8 = 9. A repeated name changes
  // nothing, and an empty list gives a mask of 0.
  out.bits = 0;
  for (const auto& n : v) {
    if (!n.is_string()) wrongKind(n, "a layer name");
    out.bits |= 1u << ctx.layerIndex(n.get<std::string>());
  }
}

void Codec<TemplateRef>::read(const Json& v, TemplateRef& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) wrongKind(v, "a template name");
  out.name = v.get<std::string>();
  // Called only for its check; the result is dropped. Without a game the name is stored unchecked.
  if (ctx.game) ctx.game->templateDocument(out.name);  // LoadError when missing or damaged
}

void Codec<Ref<Entity>>::read(const Json& v, Ref<Entity>& out, LoadContext& ctx) {
  out.reset();
  if (v.is_null()) return;
  if (!v.is_string()) wrongKind(v, "an entity id");
  std::string id = v.get<std::string>();
  // The fixup writes through this address, so `out` must not move or be destroyed before it runs.
  // That is why lists are sized before their items are read.
  Ref<Entity>* slot = &out;
  ctx.later([slot, id, &ctx] { *slot = ctx.resolve(id); });
}

void Codec<Ref<Entity>>::write(const Ref<Entity>& r, Json& out) {
  if (Entity* e = r.get())
    out = e->name();
  else
    out = nullptr;
}

Component* findNamedComponent(Entity& e, const char* typeName) {
  const TypeInfo* info = Registry::find(typeName);
  // An unregistered type name gives null, the same as an entity without the component.
  if (!info) return nullptr;
  for (auto& c : e.components())
    if (info->isInstance(*c)) return c.get();
  return nullptr;
}

void writeComponentRef(const Component* c, Json& out) {
  if (c)
    out = c->entity().name();
  else
    out = nullptr;
}

// The readers in the header reset their reference before calling this, since null returns here
// without touching it. `assign` stores the component and returns false when the entity has none,
// which becomes the LoadError.
void readComponentRef(const Json& v, LoadContext& ctx, std::function<bool(Entity&)> assign, const char* typeName,
                      const char* plainName) {
  if (v.is_null()) return;
  if (!v.is_string()) wrongKind(v, "an entity id");
  std::string id = v.get<std::string>();
  std::string type = plainName ? std::string(plainName) : demangledName(typeName);
  ctx.later([id, type, assign = std::move(assign), &ctx] {
    Entity* e = ctx.resolve(id);
    if (!assign(*e)) ctx.fail("entity '" + id + "' has no " + type);
  });
}

void Codec<Action>::read(const Json& v, Action& out, LoadContext& ctx) {
  out.calls.clear();
  if (v.is_null()) return;
  // A single call may be written as a bare object; it is treated as a list of one.
  const Json list = v.is_array() ? v : Json::array({v});
  // Sized once, before any address is taken: the fixups below keep pointers to these elements and
  // to their targets.
  out.calls.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    if (!c.is_object()) wrongKind(c, "{\"target\", \"component\", \"method\"}");
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method")
        ctx.fail("unknown key '" + it.key() + "' in a method call");
    if (!c.contains("target") || !c.contains("component") || !c.contains("method"))
      ctx.fail("a method call needs \"target\", \"component\" and \"method\"");
    MethodCall& call = out.calls[i];
    LoadContext& context = ctx;
    Codec<std::string>::read(c["component"], call.component, context);
    Codec<std::string>::read(c["method"], call.method, context);
    const TypeInfo* type = Registry::find(call.component);
    if (!type) ctx.fail("unknown component type '" + call.component + "'");
    const MethodInfo* m = type->findMethod(call.method);
    if (!m || m->isRoutine) ctx.fail(call.component + " has no method '" + call.method + "'");
    Codec<Ref<Entity>>::read(c["target"], call.target, ctx);
    MethodCall* slot = &call;
    // Queued after the target's own fixup, and must stay so, because it reads the target which
    // that one fills in. A null target queues no fixup and remains empty, so it is refused here
    // with '?' in place of a name.
    ctx.later([slot, type, &ctx] {
      Entity* e = slot->target.get();
      bool found = false;
      if (e)
        for (auto& comp : e->components())
          if (type->isInstance(*comp)) found = true;
      if (!found) ctx.fail("entity '" + (e ? e->name() : std::string("?")) + "' has no " + type->name);
    });
  }
}

void Codec<Action>::write(const Action& a, Json& out) {
  out = Json::array();
  for (const auto& c : a.calls) {
    Json target;
    Codec<Ref<Entity>>::write(c.target, target);
    out.push_back({{"target", target}, {"component", c.component}, {"method", c.method}});
  }
}

// Only names are stored, so type, method and component are looked up on each run. The target may
// have gone since loading; such a call is logged and skipped, and the next one still runs. With
// several matching components on the entity, the first is used.
void Action::operator()() const {
  for (const MethodCall& call : calls) {
    Entity* e = call.target.get();
    if (!e) {
      Log::error("method call " + call.component + "." + call.method + ": its target is gone");
      continue;
    }
    const TypeInfo* type = Registry::find(call.component);
    const MethodInfo* m = type ? type->findMethod(call.method) : nullptr;
    Component* target = nullptr;
    for (auto& comp : e->components())
      if (type && type->isInstance(*comp)) {
        target = comp.get();
        break;
      }
    if (!target || !m || !m->call) {
      Log::error("method call " + call.component + "." + call.method + " on '" + e->name() + "': not found");
      continue;
    }
    e->game().callHook(*target, "method call", [&] { m->call(*target); });
  }
}

}  // namespace host
