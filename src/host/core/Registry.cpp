#include "host/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace host {

std::string demangledName(const std::type_info& type) { return demangledName(type.name()); }

std::string demangledName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  if (out.rfind("host::", 0) == 0) out = out.substr(6);
  return out;
}

struct Registry::Entry {
  std::function<void(TypeInfo&)> build;
  std::unique_ptr<TypeInfo> info;
  bool building = false;
};

namespace {
struct Tables {
  std::map<std::string, Registry::Entry*, std::less<>> byName;
  std::map<std::type_index, std::string> nameOf;
  std::vector<std::unique_ptr<Registry::Entry>> entries;
};
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

void Registry::addEntry(std::string name, std::type_index type, std::function<void(TypeInfo&)> build) {
  auto& t = tables();
  auto e = std::make_unique<Entry>();
  e->build = std::move(build);
  t.byName[name] = e.get();
  t.nameOf.emplace(type, name);
  t.entries.push_back(std::move(e));
}

const TypeInfo* Registry::find(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return nullptr;
  Entry& e = *it->second;
  if (!e.info) {
    if (e.building) fault("component type " + std::string(name) + " inherits from itself");
    e.building = true;
    auto info = std::make_unique<TypeInfo>();
    e.build(*info);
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

std::vector<std::string> Registry::names() {
  std::vector<std::string> out;
  for (auto& [n, e] : tables().byName) out.push_back(n);
  return out;
}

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
  auto& slot = records[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    build(*slot);
  }
  return *slot;
}

void readRecord(const TypeInfo& info, void* owner, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) wrongKind(v, "an object");
  std::string where = ctx.where;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = info.findField(it.key());
    ctx.where = where + "." + it.key();
    if (!f) ctx.fail("unknown field '" + it.key() + "' of " + info.name);
    f->read(owner, it.value(), ctx);
  }
  ctx.where = where;
}

Json writeRecord(const TypeInfo& info, const void* owner) {
  Json o = Json::object();
  for (const auto& f : info.fields) o[f.name] = f.write(owner);
  return o;
}

}  // namespace host
