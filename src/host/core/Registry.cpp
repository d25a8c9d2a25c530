/*
 * Keeps the tables of component types and project sections, and reads, writes and lists values
 * through their fields. Registering a type stores a name and a build function; find runs that
 * function on the first lookup and caches the TypeInfo, and lookups by class go through find as
 * well. Value records take a separate path: recordInfo builds them once, and readRecord and
 * writeRecord apply them. The schema draws on both.
 */
#include "host/core/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/core/Json.h"

namespace host {

std::string demangledName(const std::type_info& type) { return demangledName(type.name()); }

// __cxa_demangle returns a malloc'd buffer, so it is released with free; when it fails, the
// mangled name is used. Stripping turns "host::Ref<host::Door>" into "Ref<Door>".
std::string demangledName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  for (const char* noise : {"(anonymous namespace)::", "host::"})
    for (size_t at; (at = out.find(noise)) != std::string::npos;) out.erase(at, std::strlen(noise));
  return out;
}

struct Registry::Entry {
  std::function<void(TypeInfo&)> build;
  std::unique_ptr<TypeInfo> info;
  bool building = false;
};

namespace {
// entries owns what byName points to, and byId points to the TypeInfo inside an entry, at the
// index equal to its id. less<> lets byName be searched with a string_view.
struct Tables {
  std::map<std::string, Registry::Entry*, std::less<>> byName;
  std::map<std::type_index, std::string> nameOf;
  std::vector<std::unique_ptr<Registry::Entry>> entries;
  std::vector<std::string> problems;
  std::vector<const TypeInfo*> byId;
};
// A function-local static is made on first call, so registrations from static initialisers in
// other .cpp files find it ready whatever order they run in.
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

// A name clash is recorded rather than raised, as this runs during static initialisation. A class
// registered under two names is found by either, but nameOf keeps the first, which of and findOf
// then use.
bool Registry::addEntry(std::string name, std::type_index type, std::function<void(TypeInfo&)> build) {
  auto& t = tables();
  if (auto it = t.byName.find(name); it != t.byName.end()) {
    std::string first = "another type";
    for (auto& [cpp, n] : t.nameOf)
      if (n == name) first = demangledName(cpp.name());
    t.problems.push_back("component type name '" + name + "' is registered twice: by " + first + " and by " +
                         demangledName(type.name()) + " (the second is refused)");
    return false;
  }
  auto e = std::make_unique<Entry>();
  e->build = std::move(build);
  t.byName[name] = e.get();
  t.nameOf.emplace(type, name);
  t.entries.push_back(std::move(e));
  return true;
}

const TypeInfo* Registry::find(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return nullptr;
  Entry& e = *it->second;
  if (!e.info) {
    // inherit looks up the base through find while the build runs, so meeting a type again here
    // means a cycle. Companions are stored as functions and called later, so two types may name
    // each other.
    if (e.building) fault("component type " + std::string(name) + " inherits from itself");
    e.building = true;
    auto info = std::make_unique<TypeInfo>();
    e.build(*info);
    // Taken after the build, so a base first reached through inherit gets the lower id: with
    // nothing built yet, the base is 0 and the derived type 1.
    info->id = static_cast<int>(t.byId.size());
    t.byId.push_back(info.get());
    e.info = std::move(info);
    e.building = false;
  }
  return e.info.get();
}

const TypeInfo& Registry::of(std::type_index type) {
  auto& t = tables();
  auto it = t.nameOf.find(type);
  if (it == t.nameOf.end()) fault("component type " + demangledName(type.name()) + " is not registered");
  return *find(it->second);
}

const TypeInfo* Registry::findOf(std::type_index type) {
  auto& t = tables();
  auto it = t.nameOf.find(type);
  return it == t.nameOf.end() ? nullptr : find(it->second);
}

int registeredTypeId(std::type_index type) {
  const TypeInfo* info = Registry::findOf(type);
  return info ? info->id : -1;
}

// Compares ids; the casts behind them run once per type, in lineage. The -1 that registeredTypeId
// gives for an unregistered class matches no registered type.
bool isInstanceOf(const Component& c, int typeId) {
  const TypeInfo& t = c.type();
  if (t.id == typeId) return true;
  for (int id : t.lineage(c))
    if (id == typeId) return true;
  return false;
}

std::vector<std::string> Registry::names() {
  std::vector<std::string> out;
  for (auto& [n, e] : tables().byName) out.push_back(n);
  return out;
}

std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, e] : tables().byName) out.push_back(find(n));
  return out;
}

// Counts built types only, so the number can grow after any first lookup, and with it the range of
// valid ids.
int Registry::typeCount() { return static_cast<int>(tables().byId.size()); }

const std::vector<std::string>& Registry::problems() { return tables().problems; }

namespace {
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

Json fieldsSchema(const TypeInfo& info) {
  Json fields = Json::array();
  for (const FieldInfo& f : info.fields) {
    Json o{{"name", f.name},
           {"kind", f.kind},
           {"default", f.defaultValue ? *f.defaultValue : Json()},
           {"description", f.description}};
    if (f.range) {
      o["min"] = f.range->min;
      o["max"] = f.range->max;
      if (f.range->aboveMin) o["aboveMin"] = true;
    }
    if (f.required) o["required"] = true;
    if (f.record) o["fields"] = fieldsSchema(f.record());
    fields.push_back(std::move(o));
  }
  return fields;
}

std::vector<Registry::Section>& sectionList() {
  static std::vector<Registry::Section> s;
  return s;
}
}  // namespace

std::string Range::expected(bool whole) const {
  std::string what = whole ? "a whole number " : "a number ";
  if (aboveMin) return what + "above " + numberText(min) + ", at most " + numberText(max);
  return what + "from " + numberText(min) + " to " + numberText(max);
}

void checkRange(const Json& v, const Range& range, bool whole, LoadContext& ctx) {
  bool ok = v.is_number() && !v.is_boolean();
  if (ok) {
    double d = v.get<double>();
    // A whole number is judged by value, not by how it is written: 3.0 passes and 2.5 does not.
    ok = std::isfinite(d) && range.holds(d) && (!whole || d == std::floor(d));
  }
  if (!ok) {
    std::string got = v.dump();
    if (got.size() > 40) got = jsonKindName(v);
    ctx.fail("expected " + range.expected(whole) + ", got " + got);
  }
}

bool Registry::addSection(std::string name, std::string description, std::function<const TypeInfo&()> record) {
  sectionList().push_back(Section{std::move(name), std::move(description), std::move(record)});
  return true;
}

std::vector<Registry::Section> Registry::sections() {
  std::vector<Section> out = sectionList();
  std::stable_sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return a.name < b.name; });
  return out;
}

Json Registry::schema() {
  Json types = Json::array();
  for (const TypeInfo* info : all()) {
    Json fields = fieldsSchema(*info);
    Json methods = Json::array();
    for (const MethodInfo& m : info->methods) methods.push_back({{"name", m.name}, {"routine", m.isRoutine}});
    Json companions = Json::array();
    for (const auto& c : info->companions) companions.push_back(c().name);
    types.push_back({{"name", info->name},
                     {"placeable", static_cast<bool>(info->create)},
                     {"tickOrder", info->tickOrder},
                     {"fields", std::move(fields)},
                     {"methods", std::move(methods)},
                     {"companions", std::move(companions)}});
  }
  Json project = Json::array();
  for (const Section& s : sections())
    project.push_back({{"section", s.name}, {"description", s.description}, {"fields", fieldsSchema(s.record())}});
  return Json{
      {"format", "skokan-schema"}, {"version", 1}, {"types", std::move(types)}, {"projectFile", std::move(project)}};
}

std::string TypeInfo::fieldNames() const {
  std::string out;
  for (const auto& f : fields) out += (out.empty() ? "" : ", ") + f.name;
  return out.empty() ? "(none)" : out;
}

// The result is cached for the type, so the instance must be of exactly this type: a derived one
// would leave its own id here for good. Ids follow the order of type names, not base to derived.
const std::vector<int>& TypeInfo::lineage(const Component& instance) const {
  if (!lineageKnown_) {
    // Every registered type is built, so the lineage holds all of them that match.
    for (const TypeInfo* other : Registry::all())
      if (other->isInstance && other->isInstance(instance)) lineage_.push_back(other->id);
    if (std::find(lineage_.begin(), lineage_.end(), id) == lineage_.end()) lineage_.push_back(id);
    lineageKnown_ = true;
  }
  return lineage_;
}

// The first match wins, so when describe calls inherit first, a base field hides a later one of
// the same name.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const TypeInfo& recordInfo(std::type_index type, const std::function<void(TypeInfo&)>& build) {
  static std::map<std::type_index, std::unique_ptr<TypeInfo>> records;
  // build may add further records, since writing the default of a nested record calls back here.
  // std::map keeps slot valid through that, and the unique_ptr keeps the address steady for the
  // reference Codec caches.
  auto& slot = records[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    build(*slot);
  }
  return *slot;
}

// Fields without a key stay as they were, so the caller must pass an owner that already holds its
// defaults.
void readRecord(const TypeInfo& info, void* owner, const Json& v, LoadContext& ctx, bool leaveUnknown) {
  if (!v.is_object()) wrongKind(v, "an object");
  std::string where = ctx.where;
  auto place = [&](const std::string& key) { return where.empty() ? key : where + "." + key; };
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = info.findField(it.key());
    if (!f && leaveUnknown) continue;
    ctx.where = place(it.key());
    if (!f) ctx.fail("unknown field '" + it.key() + "' of " + info.name + " (its fields: " + info.fieldNames() + ")");
    f->read(owner, it.value(), ctx);
  }
  for (const FieldInfo& f : info.fields)
    if (f.required && !v.contains(f.name)) {
      ctx.where = place(f.name);
      ctx.fail("missing: " + (f.description.empty() ? f.kind : f.description));
    }
  ctx.where = where;
}

void writeRecord(const TypeInfo& info, const void* owner, Json& out) {
  out = Json::object();
  for (const auto& f : info.fields) f.write(owner, out[f.name]);
}

// Runs once the field table is complete, so inherited fields take their defaults from the derived
// type's fresh object, replacing those copied from the base. With no object, defaultValue points
// to a JSON null.
void fillDefaults(TypeInfo& info, const void* fresh) {
  for (FieldInfo& f : info.fields) {
    auto value = std::make_shared<Json>();
    if (fresh && f.write) f.write(fresh, *value);
    f.defaultValue = std::move(value);
  }
}

}  // namespace host
