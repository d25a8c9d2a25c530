#pragma once
// The component registry. Each component type registers itself once, in its .cpp:
//
//   HOST_COMPONENT(Player)
//
// and describes itself with a static member
//
//   static void describe(host::TypeBuilder<Player>& t) {
//     t.inherit<Base>();                      // the base type's fields and methods first
//     t.field("moveSpeed", &Player::moveSpeed, "top running speed, units a second");
//     t.tickOrder(host::TickOrder::Default);  // where its ticks run among other types
//     t.method("Restart", &Player::Restart);  // for delayed calls and widget events
//     t.routine("Patrol", &Player::Patrol);   // stepped routines started by name
//     t.companion<Controller2D>();            // added with it when missing
//   }
//
// The field table is the one place an authored value is declared: its name, kind, default (read
// from a freshly made component) and a one-line description. The scene loader applies values
// through it; reports, `skokan --schema` and error messages read it.
//
// Registering a second type under a name already taken is refused: the first one stays, and
// Registry::problems() names both (the game refuses to start while there are any).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Routine.h"

namespace host {

class Routine;

/// Where a type's ticks run among other types, within each tick hook: lower first, and types of
/// one order in the order their components were created. Physics, frame and late ticks alike.
namespace TickOrder {
constexpr int Input = -300;    // reads devices and hands input to what it steers
constexpr int Carrier = -200;  // moving platforms and anything that carries riders
constexpr int Default = 0;     // riders, the player, most behaviours
constexpr int Camera = 200;    // cameras and what follows the finished positions
}  // namespace TickOrder

/// Bounds of a number field: a value outside them is refused, the bounds named in the message.
struct Range {
  double min = 0, max = 0;
  bool aboveMin = false;  // min itself is refused too
  bool holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  /// "a number from 0 to 1", "a whole number above 0, at most 8".
  std::string expected(bool whole) const;
};

struct TypeInfo;

/// The tick hooks of a type, as bits of TypeInfo::tickHooks.
namespace TickHook {
constexpr unsigned Physics = 1, Frame = 2, Late = 4, Gui = 8, DebugDraw = 16;
}  // namespace TickHook
constexpr int kTickHooks = 5;

struct FieldInfo {
  std::string name;
  std::string kind;         // human-readable kind, for messages ("float", "2D vector", ...)
  std::string description;  // one line, for the schema and editors
  /// The value a new component holds (null for abstract types); set once the type is built.
  std::shared_ptr<const Json> defaultValue;
  std::optional<Range> range;  // numbers only: the values allowed
  bool required = false;       // records only: a value must be given
  /// The value record this field holds (or a list of), for the schema; empty for other kinds.
  std::function<const TypeInfo&()> record;
  std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
  std::function<void(const void* owner, Json& out)> write;
};

struct MethodInfo {
  std::string name;
  bool isRoutine = false;
  std::function<void(Component&)> call;      // plain method
  std::function<Routine(Component&)> start;  // routine
};

struct TypeInfo {
  std::string name;
  int id = -1;  // dense, from 0, in the order types are first used; indexes per-type tables
  int tickOrder = TickOrder::Default;
  /// The tick hooks the type (or a base between it and Component) overrides: the game calls
  /// only those, so a picture or a collider costs nothing per tick.
  unsigned tickHooks = ~0u;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;    // this type or derived
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::function<const TypeInfo&()>> companions;

  const FieldInfo* findField(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n) const;
  /// "a, b, c": the names of the fields, for messages.
  std::string fieldNames() const;
  /// The ids of the registered types a component of this (concrete) type is an instance of:
  /// itself, and every registered base. Worked out once, from the first instance.
  const std::vector<int>& lineage(const Component& instance) const;

 private:
  mutable std::vector<int> lineage_;
  mutable bool lineageKnown_ = false;
};

class Registry {
 public:
  template <class T>
  static bool add(const char* name);
  /// The type registered under a name, or nullptr.
  static const TypeInfo* find(std::string_view name);
  /// The type of a registered C++ class; a Fault when it was never registered.
  static const TypeInfo& of(std::type_index type);
  template <class T>
  static const TypeInfo& of() {
    return of(typeid(T));
  }
  /// The type of a C++ class, or nullptr when it was never registered.
  static const TypeInfo* findOf(std::type_index type);
  static std::vector<std::string> names();
  /// Every registered type, built (sorted by name).
  static std::vector<const TypeInfo*> all();
  /// How many types have an id so far.
  static int typeCount();
  /// Registrations that were refused (a name taken twice); empty when all is well.
  static const std::vector<std::string>& problems();
  /// Every type as JSON: name, tick order, fields (name, kind, default, description), methods;
  /// and the sections of project.json with their fields.
  static Json schema();

  /// A section of project.json read through a described record (HOST_PROJECT_SECTION).
  struct Section {
    std::string name;  // "" for the top level
    std::string description;
    std::function<const TypeInfo&()> record;
  };
  static bool addSection(std::string name, std::string description, std::function<const TypeInfo&()> record);
  /// The sections, in the order of their names.
  static std::vector<Section> sections();

 public:
  struct Entry;

 private:
  static bool addEntry(std::string name, std::type_index type, std::function<void(TypeInfo&)> build);
};

/// Refuses a value that is not a number in `range` (or not whole, for whole numbers).
void checkRange(const Json& v, const Range& range, bool whole, LoadContext& ctx);
/// Sets each field's default from a freshly made owner (null defaults without one).
void fillDefaults(TypeInfo& info, const void* fresh);

template <class M>
struct RecordOfField {
  static std::function<const TypeInfo&()> get() { return {}; }
};
template <class M>
std::function<const TypeInfo&()> recordOf() {
  return RecordOfField<M>::get();
}

/// Field accessors receive their owner as void*: a Component* for components (so any base
/// offset is handled by the cast), a T* for value records.
template <class T>
T* ownerAs(void* o) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(o));
  else
    return static_cast<T*>(o);
}
template <class T>
const T* ownerAs(const void* o) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<const T*>(static_cast<const Component*>(o));
  else
    return static_cast<const T*>(o);
}

/// Builds the field, method and companion tables of T (component or value record).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  TypeBuilder& field(const char* name, M C::*member, const char* description = "") {
    return fieldAs<Codec<M>>(name, member, description);
  }

  /// A number field whose values must lie in `range`.
  template <class C, class M>
  TypeBuilder& field(const char* name, M C::*member, const char* description, Range range) {
    static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "a range bounds a number");
    fieldAs<Codec<M>>(name, member, description);
    FieldInfo& f = info_.fields.back();
    f.range = range;
    f.read = [member, range](void* owner, const Json& v, LoadContext& ctx) {
      checkRange(v, range, std::is_integral_v<M>, ctx);
      Codec<M>::read(v, ownerAs<T>(owner)->*member, ctx);
    };
    return *this;
  }

  /// A field read and written by a codec of its own (key names kept as key codes, say).
  template <class FieldCodec, class C, class M>
  TypeBuilder& fieldAs(const char* name, M C::*member, const char* description = "") {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(
        FieldInfo{name, FieldCodec::kind(), description, nullptr, std::nullopt, false, recordOf<M>(),
                  [member](void* owner, const Json& v, LoadContext& ctx) {
                    FieldCodec::read(v, ownerAs<T>(owner)->*member, ctx);
                  },
                  [member](const void* owner, Json& out) { FieldCodec::write(ownerAs<T>(owner)->*member, out); }});
    return *this;
  }

  /// The field declared last must be given (value records only).
  TypeBuilder& required() {
    info_.fields.back().required = true;
    return *this;
  }

  template <class C>
  TypeBuilder& method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = name;
    m.call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class C>
  TypeBuilder& routine(const char* name, Routine (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = name;
    m.isRoutine = true;
    m.start = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  /// Where this type ticks among others (TickOrder::Input, Carrier, Default, Camera or any int).
  TypeBuilder& tickOrder(int order) {
    info_.tickOrder = order;
    return *this;
  }

  template <class Companion>
  TypeBuilder& companion() {
    info_.companions.push_back([] { return std::cref(Registry::of<Companion>()); });
    return *this;
  }

  /// Copies the tables of a registered base type.
  template <class Base>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo& base = Registry::of<Base>();
    for (const FieldInfo& f : base.fields) {
      FieldInfo g = f;
      if constexpr (!std::is_base_of_v<Component, T>) {
        g.read = [r = f.read](void* owner, const Json& v, LoadContext& ctx) {
          r(static_cast<Base*>(static_cast<T*>(owner)), v, ctx);
        };
        g.write = [w = f.write](const void* owner, Json& out) {
          w(static_cast<const Base*>(static_cast<const T*>(owner)), out);
        };
      }
      info_.fields.push_back(std::move(g));
    }
    for (const MethodInfo& m : base.methods) info_.methods.push_back(m);
    info_.tickOrder = base.tickOrder;
    for (const auto& c : base.companions) info_.companions.push_back(c);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
bool Registry::add(const char* name) {
  return addEntry(name, typeid(T), [name](TypeInfo& info) {
    info.name = name;
    info.cppType = typeid(T);
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // A hook named through T is Component's own unless T or a base on the way overrides it.
    using Plain = void (Component::*)();
    info.tickHooks = (std::is_same_v<decltype(&T::physicsTick), Plain> ? 0u : TickHook::Physics) |
                     (std::is_same_v<decltype(&T::frameTick), Plain> ? 0u : TickHook::Frame) |
                     (std::is_same_v<decltype(&T::lateTick), Plain> ? 0u : TickHook::Late) |
                     (std::is_same_v<decltype(&T::guiPass), Plain> ? 0u : TickHook::Gui) |
                     (std::is_same_v<decltype(&T::debugDrawPass), Plain> ? 0u : TickHook::DebugDraw);
    TypeBuilder<T> builder(info);
    T::describe(builder);
    // Defaults come from a freshly made component, so they are declared once: in the class.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      T fresh;
      fillDefaults(info, static_cast<const void*>(static_cast<const Component*>(&fresh)));
    } else {
      fillDefaults(info, nullptr);
    }
  });
}

}  // namespace host

#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)
/// Registers a component type under its class name. Put it in the type's .cpp.
#define HOST_COMPONENT(Type) HOST_COMPONENT_NAMED(Type, #Type)
/// Lists a value record as the reader of a section of project.json ("" for the top level), for
/// `skokan --schema`. Put it in the .cpp of whoever reads the section.
#define HOST_PROJECT_SECTION(Record, name, description)                                                  \
  [[maybe_unused]] static const bool HOST_CONCAT(hostSection_, __LINE__) = ::host::Registry::addSection( \
      name, description, []() -> const ::host::TypeInfo& { return ::host::Codec<Record>::info(); })
/// Registers a component type under a given name (for types inside a namespace).
#define HOST_COMPONENT_NAMED(Type, name) \
  [[maybe_unused]] static const bool HOST_CONCAT(hostRegistered_, __LINE__) = ::host::Registry::add<Type>(name)

#include "host/core/Entity.h"

namespace host {

template <class T>
T* Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::findOn(Entity& e) {
  return e.findComponent<T>();
}

/// Value records (CollisionInfo, Sound, ...) describe their fields like components do:
///   static void describe(host::TypeBuilder<Sound>& t) { t.field("name", &Sound::name, "the name the sound is played
///   by"); }
/// and are authored as JSON objects.
template <class R>
concept AuthoredRecord = !std::is_base_of_v<Component, R> && requires(TypeBuilder<R> & b) {
  R::describe(b);
};

const TypeInfo& recordInfo(std::type_index type, const std::function<void(TypeInfo&)>& build);
/// Reads a JSON object into a record; a key it does not declare is refused, unless `leaveUnknown`
/// (project.json's top level, whose other sections belong to the services that read them).
void readRecord(const TypeInfo& info, void* owner, const Json& v, LoadContext& ctx, bool leaveUnknown = false);
void writeRecord(const TypeInfo& info, const void* owner, Json& out);

template <AuthoredRecord R>
struct Codec<R>;

template <AuthoredRecord R>
struct RecordOfField<R> {
  static std::function<const TypeInfo&()> get() {
    return [] { return std::cref(Codec<R>::info()); };
  }
};
template <AuthoredRecord R>
struct RecordOfField<std::vector<R>> {
  static std::function<const TypeInfo&()> get() { return RecordOfField<R>::get(); }
};

template <AuthoredRecord R>
struct Codec<R> {
  static const TypeInfo& info() {
    static const TypeInfo& i = recordInfo(typeid(R), [](TypeInfo& ti) {
      ti.name = demangledName(typeid(R));
      TypeBuilder<R> b(ti);
      R::describe(b);
      if constexpr (std::is_default_constructible_v<R>) {
        R fresh{};
        fillDefaults(ti, &fresh);
      } else {
        fillDefaults(ti, nullptr);
      }
    });
    return i;
  }
  static const char* kind() { return "record"; }
  static void read(const Json& v, R& out, LoadContext& ctx) { readRecord(info(), &out, v, ctx); }
  static void write(const R& r, Json& out) { writeRecord(info(), &r, out); }
};

}  // namespace host

namespace host {
template <class T>
T& Entity::addComponent() {
  return static_cast<T&>(addComponent(Registry::of<T>()));
}
}  // namespace host
