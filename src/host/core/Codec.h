#pragma once
// How authored values are read from and written to scene files. Codec<T> exists for every
// kind a field can have: bool, int, float, string, 2D/3D vectors, colours, rectangles, layer
// masks, rotations, enums, vectors of any of these, value records, entity and component
// references, templates and method bindings (Action).
//
// The JSON library is only declared here (a field table names JSON values but never looks
// inside them): every reader and writer of a value is defined in a .cpp, so a component's
// source does not compile the library. Code that reads or builds JSON itself includes
// host/core/Json.h.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "host/core/Limits.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

using Json = nlohmann::ordered_json;

class Entity;
class Component;
class Game;
struct Project;

/// A damaged or inconsistent data file. The message names the file and the place.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

/// What went wrong, for a message that names the file and the place in front: a LoadError's
/// text as it is, the library's own errors (a JSON value of the wrong kind, a file name the system
/// refuses, memory run out) in words.
std::string loadFailureText(const std::exception& e);

/// Runs fn; any exception it lets out becomes a LoadError "PLACE: what went wrong" (a LoadError
/// whose text already starts with PLACE passes as it is).
template <class F>
auto placed(const std::string& place, F&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const std::exception& e) {
    std::string what = loadFailureText(e);
    if (what.rfind(place, 0) == 0) throw LoadError(what);
    throw LoadError(place + ": " + what);
  }
}

/// Names that references can use, scoped per file and per template instance.
struct IdScope {
  std::map<std::string, Entity*, std::less<>> ids;
  std::map<std::string, int, std::less<>> nameCounts;  // names without explicit ids
  std::map<std::string, Entity*, std::less<>> names;
  IdScope* parent = nullptr;
};

struct LoadContext {
  std::string file;
  std::string entityPath;  // "Level/Player"
  std::string where;       // "Player.moveSpeed"
  Game* game = nullptr;
  const Project* project = nullptr;
  IdScope* scope = nullptr;
  std::vector<std::function<void()>> fixups;
  /// Every scope of the file: an id found in none of the enclosing scopes may name an entity
  /// inside another template instance of the same file, when exactly one has it.
  const std::vector<std::unique_ptr<IdScope>>* fileScopes = nullptr;

  /// Runs fn after every entity of the file exists (references are resolved then).
  void later(std::function<void()> fn);
  /// The entity an id names; LoadError when it names none or several.
  Entity* resolve(const std::string& id) const;
  int layerIndex(const std::string& name) const;
  [[noreturn]] void fail(const std::string& message) const;
};

std::string jsonKindName(const Json& v);
[[noreturn]] void wrongKind(const Json& v, const char* expected);

/// A number read as a float: LoadError when it is not a number, or lies outside float's range
/// (about 3.4e38 either way), which would load as an endless value and spread NaN through the
/// positions it touches. Numbers too small for a float read as 0.
float floatOf(const Json& v);

// Pieces of JSON work for the codecs below, defined out of line so the library stays unseen.
/// The text of a string value; wrongKind(expected) for any other kind.
const std::string& textOf(const Json& v, const char* expected);
void writeText(Json& out, const char* text);
void writeNull(Json& out);
/// Reads a list: `size(n)` once, then `item(i, value)` for each item with ctx.where naming it;
/// wrongKind for a value that is no list.
void readList(const Json& v, LoadContext& ctx, const std::function<void(size_t)>& size,
              const std::function<void(size_t, const Json&)>& item);
/// Writes a list of n items, `item(i, out)` filling each one.
void writeList(Json& out, size_t n, const std::function<void(size_t, Json&)>& item);

template <class T, class Enable = void>
struct Codec;  // no codec: the field's type cannot be authored

template <>
struct Codec<bool> {
  static const char* kind() { return "bool"; }
  static void read(const Json& v, bool& out, LoadContext&);
  static void write(bool v, Json& out);
};

template <>
struct Codec<int> {
  static const char* kind() { return "int"; }
  static void read(const Json& v, int& out, LoadContext&);
  static void write(int v, Json& out);
};

template <>
struct Codec<float> {
  static const char* kind() { return "float"; }
  static void read(const Json& v, float& out, LoadContext&);
  static void write(float v, Json& out);
};

template <>
struct Codec<std::string> {
  static const char* kind() { return "string"; }
  static void read(const Json& v, std::string& out, LoadContext&);
  static void write(const std::string& v, Json& out);
};

template <>
struct Codec<Vec2> {
  static const char* kind() { return "2D vector"; }
  static void read(const Json& v, Vec2& out, LoadContext&);
  static void write(Vec2 v, Json& out);
};

template <>
struct Codec<Vec3> {
  static const char* kind() { return "3D vector"; }
  /// [x, y, z], or [x, y] with z = 0.
  static void read(const Json& v, Vec3& out, LoadContext&);
  static void write(Vec3 v, Json& out);
};

template <>
struct Codec<Quat> {
  static const char* kind() { return "rotation (Euler degrees)"; }
  static void read(const Json& v, Quat& out, LoadContext& ctx);
  static void write(Quat q, Json& out);
};

template <>
struct Codec<Color> {
  static const char* kind() { return "colour"; }
  /// [r, g, b] or [r, g, b, a] in 0..1, a colour name, or "#RRGGBB" / "#RRGGBBAA".
  static void read(const Json& v, Color& out, LoadContext&);
  static void write(Color c, Json& out);
};

template <>
struct Codec<Rect> {
  static const char* kind() { return "rectangle"; }
  static void read(const Json& v, Rect& out, LoadContext&);
  static void write(Rect r, Json& out);
};

template <>
struct Codec<LayerMask> {
  static const char* kind() { return "layer mask"; }
  /// A list of layer names, or the mask as an integer.
  static void read(const Json& v, LayerMask& out, LoadContext&);
  static void write(LayerMask m, Json& out);
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string kindText() { return std::string("list of ") + Codec<T>::kind(); }
  static const char* kind() {
    static const std::string k = kindText();
    return k.c_str();
  }
  static void read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
    readList(
        v, ctx,
        [&out](size_t n) {
          out.clear();
          out.resize(n);  // sized before reading: references fill their slots later
        },
        [&out, &ctx](size_t i, const Json& item) { Codec<T>::read(item, out[i], ctx); });
  }
  static void write(const std::vector<T>& v, Json& out) {
    writeList(out, v.size(), [&v](size_t i, Json& item) { Codec<T>::write(v[i], item); });
  }
};

/// The corners of a collision outline: a list of 2D vectors that polygonProblem accepts (at
/// least 3 finite corners, at most kMaxPolygonCorners, no repeated corner, some area, edges
/// that do not cross). Read with fieldAs<PolygonCodec>.
struct PolygonCodec {
  static const char* kind() { return Codec<std::vector<Vec2>>::kind(); }
  static void read(const Json& v, std::vector<Vec2>& out, LoadContext& ctx) {
    Codec<std::vector<Vec2>>::read(v, out, ctx);
    if (std::string problem = polygonProblem(out, kMaxPolygonCorners); !problem.empty()) throw LoadError(problem);
  }
  static void write(const std::vector<Vec2>& v, Json& out) { Codec<std::vector<Vec2>>::write(v, out); }
};

// --- enums: declare names with HOST_ENUM_NAMES -----------------------------------------
template <class E>
struct EnumNames;

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* kind() { return "name"; }
  static void read(const Json& v, E& out, LoadContext& ctx) {
    const std::string& text = textOf(v, "a name");
    for (const auto& [value, name] : EnumNames<E>::names)
      if (text == name) {
        out = value;
        return;
      }
    std::string options;
    for (const auto& [value, name] : EnumNames<E>::names) options += std::string(options.empty() ? "" : ", ") + name;
    ctx.fail("unknown name \"" + text + "\" (one of: " + options + ")");
  }
  static void write(E e, Json& out) {
    for (const auto& [value, name] : EnumNames<E>::names)
      if (value == e) return writeText(out, name);
    writeNull(out);
  }
};

// --- references --------------------------------------------------------------------------

/// A template by name (assets/templates/NAME.json); checked when the file loads.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

template <>
struct Codec<TemplateRef> {
  static const char* kind() { return "template"; }
  static void read(const Json& v, TemplateRef& out, LoadContext& ctx);
  static void write(const TemplateRef& t, Json& out);
};

/// Entity references are written as the entity's id (or name); null leaves them empty.
template <>
struct Codec<Ref<Entity>> {
  static const char* kind() { return "entity reference"; }
  static void read(const Json& v, Ref<Entity>& out, LoadContext& ctx);
  static void write(const Ref<Entity>& r, Json& out);
};

void writeComponentRef(const Component* c, Json& out);
/// Reads an entity id now and, once every entity exists, assigns through `assign`; the message
/// names the type by its mangled C++ name, or by `plainName` when given.
void readComponentRef(const Json& v, LoadContext& ctx, std::function<bool(Entity&)> assign, const char* typeName,
                      const char* plainName = nullptr);

/// Component references name the entity; the first component of the field's type on it is used.
/// A type name fixed at compile time, for NamedRef.
template <size_t N>
struct TypeName {
  constexpr TypeName(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  char text[N];
};

/// A reference to a component of a registered type known only by its name: a layer that must
/// not include another layer's headers still holds, say, the player (`NamedRef<"Player">`) and
/// uses it through the Component base. Authored like any component reference.
template <TypeName Name>
class NamedRef {
 public:
  static constexpr const char* typeName() { return Name.text; }
  Component* get() const { return ref_.get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  Component* operator->() const { return &ref_.checked(); }
  Component& operator*() const { return ref_.checked(); }
  NamedRef& operator=(Component* c) {
    ref_ = c;
    return *this;
  }
  void reset() { ref_.reset(); }

 private:
  Ref<Component> ref_;
};

/// The first component on e that is of the registered type `typeName` (or derived from it).
Component* findNamedComponent(Entity& e, const char* typeName);

template <TypeName Name>
struct Codec<NamedRef<Name>> {
  static const char* kind() { return "component reference"; }
  static void read(const Json& v, NamedRef<Name>& out, LoadContext& ctx) {
    out.reset();
    NamedRef<Name>* slot = &out;
    readComponentRef(
        v, ctx,
        [slot](Entity& e) {
          Component* c = findNamedComponent(e, Name.text);
          *slot = c;
          return c != nullptr;
        },
        nullptr, Name.text);
  }
  static void write(const NamedRef<Name>& r, Json& out) { writeComponentRef(r.get(), out); }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* kind() { return "component reference"; }
  static void read(const Json& v, Ref<T>& out, LoadContext& ctx) {
    out.reset();
    Ref<T>* slot = &out;
    readComponentRef(
        v, ctx,
        [slot](Entity& e) {
          T* t = findOn(e);
          *slot = t;
          return t != nullptr;
        },
        typeid(T).name());
  }
  static void write(const Ref<T>& r, Json& out) { writeComponentRef(r.get(), out); }
  static T* findOn(Entity& e);
};

/// A list of method calls bound in the data, run by widget events:
///   [{"target": "menu", "component": "MenuScript", "method": "PlayGameNextL1"}]
struct MethodCall {
  Ref<Entity> target;
  std::string component;
  std::string method;
};

struct Action {
  std::vector<MethodCall> calls;
  /// Runs every call in order; each one that faults is logged and the others still run.
  void operator()() const;
  bool empty() const { return calls.empty(); }
};

template <>
struct Codec<Action> {
  static const char* kind() { return "method calls"; }
  static void read(const Json& v, Action& out, LoadContext& ctx);
  static void write(const Action& a, Json& out);
};

}  // namespace host

/// Declares the names an enum uses in data files:
///   HOST_ENUM_NAMES(BodyType, {BodyType::Static, "static"}, {BodyType::Dynamic, "dynamic"})
#define HOST_ENUM_NAMES(E, ...)                                         \
  template <>                                                           \
  struct host::EnumNames<E> {                                           \
    static constexpr std::pair<E, const char*> names[] = {__VA_ARGS__}; \
  }
