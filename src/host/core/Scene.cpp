/*
 * Reads JSON text into a document and builds a tree of entities from it, expanding template copies
 * on the way. The text is parsed first, with the place of the first fault kept, and the loader
 * then checks the top level and builds entities recursively into the given `Scene`. Ids and names
 * go into scopes while actions in `ctx_.fixups` wait until the whole tree exists, when `finish()`
 * runs them. A failure at any level is thrown upward as a `LoadError`, and the outer levels add
 * the entity path, an optional label and the file.
 */
#include <algorithm>
#include <set>

#include "host/core/AssetFile.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

namespace host {

namespace {

// Builds the document like the library's own reader, but keeps the place of the first fault
// (a syntax error, or a number no double can hold, which the library reports as a different
// kind of error with no place) and refuses nesting deeper than the caller allows.
class PlacedReader {
 public:
  // Passing false turns off exceptions in the library's builder. `dom_` writes straight into
  // `out`, so `out` must outlive the reader and is half filled if parsing stops early.
  PlacedReader(Json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}
  // Each of these callbacks answers whether parsing may go on; returning false ends it at once.
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  // The comma operator lowers the depth first and then returns the builder's answer, which keeps
  // `depth_` equal to the number of containers open.
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  // Called by the parser for syntax errors and for overflowing numbers alike. It stores the place
  // and a readable text, then returns false so that parsing stops with that fault.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    if (failed_) return false;
    failed_ = true;
    byte_ = position;
    std::string what = ex.what();
    // In `[1e999]` the parser has read 6 bytes when it reports the 5-byte number, so `byte_`
    // becomes 6 - 5 + 1 = 2, the 1-based position of the `1`.
    if (auto k = what.find("number overflow"); k != std::string::npos) {
      // The reader stands just past the number: show where it starts.
      byte_ = position >= token.size() ? position - token.size() + 1 : 0;
      what = "a number too large (" + token + ")";
    } else if (auto s = what.find("syntax error"); s != std::string::npos) {
      // Cuts the library's prefix, which carries its own error number and position, so that the
      // message shows only the place worked out by `parseJsonText`.
      what = what.substr(s);
    }
    problem_ = "not valid JSON (" + what + ")";
    return false;
  }

  bool failed() const { return failed_; }
  bool tooDeep() const { return tooDeep_; }
  std::size_t byte() const { return byte_; }
  const std::string& problem() const { return problem_; }

 private:
  // The outermost object or array counts as level 1 and plain values do not count. With a limit of
  // 2, `[[1]]` passes and `[[[1]]]` is refused when its third bracket opens, before the builder
  // sees it.
  bool deeper() {
    if (++depth_ <= maxDepth_) return true;
    failed_ = tooDeep_ = true;
    return false;
  }
  // This type lives in the library's `detail` namespace, which is not part of its public
  // interface, so a library upgrade may change it.
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  int depth_ = 0;
  bool failed_ = false, tooDeep_ = false;
  // A 1-based byte count; 0 stands for no known position. It stays 0 when the nesting limit stops
  // the parse.
  std::size_t byte_ = 0;
  std::string problem_;
};

}  // namespace

std::string placeInText(std::string_view text, std::size_t byte) {
  size_t pos = std::min(byte, text.size());
  size_t line = 1, col = 1;
  for (size_t i = 0; i < pos; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Returns an empty string on success and a description of the fault otherwise. On failure `out` is
// reset to null, so a caller does not see a partial document.
std::string parseJsonText(std::string_view text, int maxDepth, Json& out) {
  out = Json();
  PlacedReader reader(out, maxDepth);
  bool ok = false;
  try {
    // The last two arguments make the parser refuse text after the end of the document and refuse
    // comments.
    ok = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true, false);
  } catch (const Json::exception& e) {
    // Nothing the reader reports should get here; should it, it is still a refusal, not a crash.
    out = Json();
    return std::string("not valid JSON (") + e.what() + ")";
  }
  if (ok && !reader.failed()) return {};
  out = Json();
  // This has to be tested before the general message, because `deeper()` records neither a
  // position nor a problem text.
  if (reader.tooDeep()) return "nested deeper than " + std::to_string(maxDepth) + " levels";
  // The reader counts the byte it stopped after; the place shown is that byte's own.
  return placeInText(text, reader.byte() == 0 ? 0 : reader.byte() - 1) + ": " + reader.problem();
}

Json readJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  const std::string text = readAssetFile(path, maxBytes);
  // Data nested deeper than any scene needs is refused before anything walks it: entity trees are
  // built recursively, and a hostile file must not be able to exhaust the stack.
  Json doc;
  std::string problem = parseJsonText(text, kMaxJsonDepth, doc);
  if (!problem.empty()) throw LoadError(path.string() + ": " + problem);
  return doc;
}

// Lays the keys of an instance over a copy of the template's root. Components are merged by type,
// children are added after the template's own, and other values replace the template's whole: an
// instance `position` is not blended with the old one.
Json mergeTemplateInstance(const Json& templateRoot, const Json& instance) {
  Json out = templateRoot;
  for (auto it = instance.begin(); it != instance.end(); ++it) {
    const std::string& key = it.key();
    if (key == "template") continue;
    if (key == "components" && it.value().is_array() && out.contains("components") && out["components"].is_array()) {
      // Indexes of components that have already taken an override. If the template has two
      // components of one type and the instance lists two as well, the first overrides the first
      // and the second the second.
      std::set<size_t> used;
      for (const Json& comp : it.value()) {
        bool merged = false;
        if (comp.is_object() && comp.contains("type"))
          for (size_t i = 0; i < out["components"].size(); ++i) {
            Json& target = out["components"][i];
            if (used.count(i) || !target.is_object() || target.value("type", Json()) != comp["type"]) continue;
            // Only the fields the instance names are replaced; the template's other fields keep
            // their values.
            for (auto f = comp.begin(); f != comp.end(); ++f) target[f.key()] = f.value();
            used.insert(i);
            merged = true;
            break;
          }
        if (!merged) out["components"].push_back(comp);
      }
    } else if (key == "children" && it.value().is_array() && out.contains("children") && out["children"].is_array()) {
      for (const Json& c : it.value()) out["children"].push_back(c);
    } else {
      out[key] = it.value();
    }
  }
  return out;
}

// `ctx_` keeps pointers to the game, its project and this loader's own `scopes_`, so it is usable
// only while those stay where they are.
SceneLoader::SceneLoader(Game& game, std::string file) : game_(game) {
  ctx_.file = std::move(file);
  ctx_.game = &game;
  ctx_.project = &game.project();
  ctx_.fileScopes = &scopes_;
}

namespace {
// The closed list of keys an entity may have. `build` refuses others, so a misspelt key is an
// error and not silently ignored; a new key must be added here as well as read there.
const std::set<std::string, std::less<>> kEntityKeys = {
    "id", "name", "template", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

std::string describePlace(const std::string& path, const std::string& where) {
  return where.empty() ? "entity '" + path + "'" : "entity '" + path + "', " + where;
}

// Lets a two-element list leave out z, which then comes from `fallbackZ`; its x and y are not
// used. A scale of `[2, 3]` gets z = 1, while a position of `[2, 3]` gets z = 0.
Vec3 readVec3(const Json& v, LoadContext& ctx, Vec3 fallbackZ) {
  Vec3 out;
  Codec<Vec3>::read(v, out, ctx);
  if (v.size() == 2) out.z = fallbackZ.z;
  return out;
}
}  // namespace

namespace {
std::vector<SceneFormat>& formatList() {
  // A function-local static is created on first use, so formats can be registered during static
  // initialization whatever the order of the source files.
  static std::vector<SceneFormat> list;
  return list;
}
}  // namespace

// The constant result lets a registration be written as the initializer of a static variable.
// Adding a format may reallocate the list, so references to its elements should not be held across
// calls.
bool addSceneFormat(SceneFormat format) {
  formatList().push_back(std::move(format));
  return true;
}

const std::vector<SceneFormat>& sceneFormats() { return formatList(); }

// `labels`, if given, runs parallel to the entity list and names the entries in error messages;
// entries past its end are built without a label. Entities built before a failure remain in `out`.
void SceneLoader::loadScene(const Json& doc, Scene& out, const std::vector<std::string>* labels) {
  try {
    if (!doc.is_object()) throw LoadError("top level: expected an object");
    if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != 1)
      throw LoadError("format: expected format 1");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "entities") throw LoadError("unknown key '" + it.key() + "'");
    if (!doc.contains("entities") || !doc["entities"].is_array()) throw LoadError("entities: expected a list");
    // Scopes are held through `unique_ptr`, so references to them stay valid when `scopes_` grows
    // during nested builds.
    scopes_.push_back(std::make_unique<IdScope>());
    IdScope& root = *scopes_.back();
    const Json& list = doc["entities"];
    for (size_t i = 0; i < list.size(); ++i) {
      if (!labels || i >= labels->size()) {
        build(list[i], nullptr, out, root, "");
        continue;
      }
      try {
        build(list[i], nullptr, out, root, "");
      } catch (const std::exception& e) {
        throw LoadError((*labels)[i] + ": " + loadFailureText(e));
      }
    }
    // Runs only after the last entity is built, so a fixup can deal with entities that come later
    // in the file.
    finish();
  } catch (const std::exception& e) {
    throw LoadError(ctx_.file + ": " + loadFailureText(e));
  }
}

// Builds one template document as a root entity; `out` owns it and the returned pointer only
// refers to it. The name goes onto the chain first, so a copy of this template inside itself is
// caught the first time it appears.
Entity* SceneLoader::loadTemplate(const Json& doc, Scene& out, const std::string& name, std::size_t maxEntities) {
  maxEntities_ = maxEntities;
  if (!name.empty()) templateChain_.push_back(name);
  try {
    if (!doc.is_object()) throw LoadError("top level: expected an object");
    if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != 1)
      throw LoadError("format: expected format 1");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "entity") throw LoadError("unknown key '" + it.key() + "'");
    if (!doc.contains("entity")) throw LoadError("entity: missing");
    scopes_.push_back(std::make_unique<IdScope>());
    Entity* e = build(doc["entity"], nullptr, out, *scopes_.back(), "");
    finish();
    return e;
  } catch (const std::exception& e) {
    throw LoadError(ctx_.file + ": " + loadFailureText(e));
  }
}

void SceneLoader::finish() {
  // The size is read again on each pass, so a fixup added while another one runs is executed too.
  for (size_t i = 0; i < ctx_.fixups.size(); ++i) ctx_.fixups[i]();
  ctx_.fixups.clear();
}

// Builds one entity and, through recursion, its children. `scope` receives the entity's own id or
// name; its children go into `inner`, which is the same scope unless the entity is a template
// copy.
Entity* SceneLoader::build(const Json& input, Entity* parent, Scene& out, IdScope& scope,
                           const std::string& parentPath) {
  if (!input.is_object()) throw LoadError("entity under '" + parentPath + "': expected an object");
  // Counts across the whole recursion, before anything is created, so children that come from
  // templates use up the limit too.
  if (++made_ > maxEntities_)
    throw LoadError("more than " + std::to_string(maxEntities_) +
                    " entities, the most a scene may hold (template copies and their children count)");
  if (depth_ >= kMaxEntityDepth)
    throw LoadError("entities nest deeper than " + std::to_string(kMaxEntityDepth) + " levels");
  // Restores the depth on return and on a throw alike, so siblings start from the same depth.
  struct Deeper {
    int& depth;
    explicit Deeper(int& d) : depth(d) { ++depth; }
    ~Deeper() { --depth; }
  } deeper(depth_);
  // Takes the template name off the chain on leaving, but only if this call put it there. The
  // chain thus holds just the templates being expanded, and two sibling copies of one template are
  // not mistaken for a cycle.
  struct ChainGuard {
    std::vector<std::string>& chain;
    bool on = false;
    ~ChainGuard() {
      if (on) chain.pop_back();
    }
  } chainGuard{templateChain_};
  Json merged;
  const Json* desc = &input;
  IdScope* inner = &scope;
  std::string templateOwnId;  // the id the template gives its root, if any
  if (input.contains("template")) {
    if (!input["template"].is_string())
      throw LoadError("entity under '" + parentPath + "': template: expected a template name");
    const std::string name = input["template"].get<std::string>();
    // A template that holds a copy of itself, at once or through others, would never end.
    if (auto seen = std::find(templateChain_.begin(), templateChain_.end(), name); seen != templateChain_.end()) {
      // With a chain of A, B and a new copy of A, the message shows `'A' -> 'B' -> 'A'`.
      std::string cycle;
      for (auto it = seen; it != templateChain_.end(); ++it) cycle += "'" + *it + "' -> ";
      throw LoadError("template '" + name + "' holds a copy of itself (" + cycle + "'" + name + "')");
    }
    if (templateChain_.size() >= static_cast<size_t>(kMaxTemplateDepth))
      throw LoadError("templates nest deeper than " + std::to_string(kMaxTemplateDepth) + " (a copy of '" + name +
                      "' inside '" + templateChain_.back() + "')");
    const Json& tdoc = game_.templateDocument(name);
    if (!tdoc.is_object() || !tdoc.contains("entity") || !tdoc["entity"].is_object())
      throw LoadError("template '" + name + "': expected {\"format\": 1, \"entity\": {...}}");
    // Has to be read before the merge, since an `id` in the instance replaces the template's in
    // `merged`.
    if (tdoc["entity"].contains("id") && tdoc["entity"]["id"].is_string())
      templateOwnId = tdoc["entity"]["id"].get<std::string>();
    merged = mergeTemplateInstance(tdoc["entity"], input);
    desc = &merged;
    templateChain_.push_back(name);
    chainGuard.on = true;
    // Gives the copy a scope of its own, so two copies of a template may both contain a child with
    // the id `hinge` without clashing.
    scopes_.push_back(std::make_unique<IdScope>());
    inner = scopes_.back().get();
    inner->parent = &scope;
  }
  const Json& d = *desc;
  // Falls back to a default even when the name has the wrong type, so that the error thrown for it
  // below can still carry a path.
  std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "Entity";
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx_.where.clear();
  ctx_.scope = inner;
  try {
    ctx_.entityPath = path;
    for (auto it = d.begin(); it != d.end(); ++it)
      if (!kEntityKeys.count(it.key())) throw LoadError("unknown key '" + it.key() + "'");
    if (d.contains("name") && !d["name"].is_string()) throw LoadError("name: expected a string");

    auto owned = std::make_unique<Entity>(game_, name);
    Entity* e = owned.get();
    e->scene_ = &out;
    // The scene takes ownership before any child is built, which puts parents before children in
    // the list. `e` stays valid as the list grows, because only the owning pointers move.
    out.entities.push_back(std::move(owned));
    if (parent) {
      e->parent_ = parent;
      parent->children_.push_back(e);
    }

    // A template's root may refer to itself by the id the template gives it; that id is known
    // inside each copy first, so a file may hold several copies, each under its own id.
    if (!templateOwnId.empty()) inner->ids[templateOwnId] = e;
    if (d.contains("id")) {
      if (!d["id"].is_string() || d["id"].get<std::string>().empty())
        throw LoadError("id: expected a non-empty string");
      const std::string id = d["id"].get<std::string>();
      // Checks only the scope around the entity. The same id may occur inside a template copy,
      // which has its own scope.
      if (scope.ids.count(id)) throw LoadError("id '" + id + "' is used twice");
      scope.ids[id] = e;
    } else {
      // Only entities without an id are recorded by name. With two called `Crate`, the count is 2
      // and `names` points to the later one, so the count shows that the name is ambiguous.
      scope.nameCounts[name]++;
      scope.names[name] = e;
    }
    if (d.contains("tag")) {
      ctx_.where = "tag";
      std::string tag;
      Codec<std::string>::read(d["tag"], tag, ctx_);
      if (!game_.project().hasTag(tag)) throw LoadError("tag: unknown tag '" + tag + "' (add it to project.json)");
      e->tag_ = tag;
    }
    if (d.contains("layer")) {
      ctx_.where = "layer";
      const Json& l = d["layer"];
      // A name is looked up, while a number must be a JSON integer from 0 to 31: 32 and 2.0 are
      // both refused.
      if (l.is_string())
        e->layer_ = ctx_.layerIndex(l.get<std::string>());
      else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32)
        e->layer_ = l.get<int>();
      else
        throw LoadError("layer: expected a layer name or a number from 0 to 31");
    }
    if (d.contains("active")) {
      ctx_.where = "active";
      Codec<bool>::read(d["active"], e->active_, ctx_);
    }
    if (d.contains("position")) {
      ctx_.where = "position";
      e->localPosition_ = readVec3(d["position"], ctx_, Vec3(0));
    }
    if (d.contains("rotation")) {
      ctx_.where = "rotation";
      const Json& r = d["rotation"];
      // A single number turns around z only, so 90 is read as the angles (0, 0, 90).
      if (r.is_number())
        e->localRotation_ = quatFromEuler({0, 0, floatOf(r)});
      else
        e->localRotation_ = quatFromEuler(readVec3(r, ctx_, Vec3(0)));
    }
    if (d.contains("scale")) {
      ctx_.where = "scale";
      const Json& s = d["scale"];
      // A single number scales all three axes: 2 becomes (2, 2, 2).
      if (s.is_number())
        e->localScale_ = Vec3(floatOf(s));
      else
        e->localScale_ = readVec3(s, ctx_, Vec3(1));
    }
    // The transform members above are written directly, so this call follows the last of them.
    e->touched();
    ctx_.where.clear();
    if (d.contains("components")) applyComponents(*e, d["components"], path);
    if (d.contains("children")) {
      if (!d["children"].is_array()) throw LoadError("children: expected a list");
      for (const Json& c : d["children"]) build(c, e, out, *inner, path);
    }
    // Hands the context back to the caller's scope. After a child returns, this is the parent's
    // `inner` again.
    ctx_.scope = &scope;
    ctx_.where.clear();
    return e;
  } catch (const std::exception& err) {
    std::string msg = loadFailureText(err);
    // The deepest entity has the most exact path, so outer levels pass its message on unchanged.
    // Messages that begin with `entity under '` do not match this prefix and are still given a
    // path here.
    if (msg.rfind("entity '", 0) == 0) throw LoadError(msg);  // already placed by a deeper entity
    throw LoadError(describePlace(path, ctx_.where) + ": " + msg);
  }
}

// Works in two passes: all listed components are attached first, then their fields are read. A
// field's reader can therefore count on the other listed components being there, whatever their
// order.
void SceneLoader::applyComponents(Entity& e, const Json& list, const std::string& path) {
  if (!list.is_array()) throw LoadError("components: expected a list");
  // Points into `list`, which must stay unchanged until the second pass is over.
  std::vector<std::pair<Component*, const Json*>> made;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string slot = "components[" + std::to_string(i) + "]";
    if (!c.is_object()) throw LoadError(slot + ": expected an object");
    if (!c.contains("type") || !c["type"].is_string()) throw LoadError(slot + ": needs a \"type\"");
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = Registry::find(type);
    if (!info) throw LoadError(slot + ": unknown component type '" + type + "'");
    // A type can be registered without a `create` function; it is known by name but refused here.
    if (!info->create) throw LoadError(slot + ": component type '" + type + "' cannot be placed on its own");
    made.emplace_back(&e.attach(*info), &c);
  }
  std::vector<Component*> companions;
  e.attachCompanions(companions);
  for (auto& [comp, json] : made) {
    const TypeInfo& info = comp->type();
    for (auto it = json->begin(); it != json->end(); ++it) {
      if (it.key() == "type") continue;
      // Handled before the field lookup, so it works for every component type, and a registered
      // field with this name would not be reached.
      if (it.key() == "enabled") {
        ctx_.where = info.name + ".enabled";
        Codec<bool>::read(it.value(), comp->enabled_, ctx_);
        continue;
      }
      const FieldInfo* f = info.findField(it.key());
      // Set before the lookup is checked, so an unknown field is reported with its component and
      // key as well.
      ctx_.where = info.name + "." + it.key();
      if (!f) throw LoadError("unknown field of " + info.name + " (its fields: " + info.fieldNames() + ")");
      ctx_.entityPath = path;
      f->read(static_cast<void*>(comp), it.value(), ctx_);
    }
  }
  ctx_.where.clear();
}

}  // namespace host
