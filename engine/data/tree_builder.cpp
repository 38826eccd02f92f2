/*
 * Turns a checked document into live scene objects in two passes. The first walks the JSON depth
 * first, creating objects, copying templates and attaching components, while noting ids and
 * queuing component settings and overrides. The second applies those queues, so a setting is read
 * only once the whole tree stands and FindObject can answer for ids that come later in the file.
 * BuildScene runs both passes; CreateTemplateTree runs only the first, and its settings stay
 * queued until ApplySettings is called.
 */
#include "engine/data/tree_builder.h"

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"

namespace engine {

// Keys looked up by view: the document compares lengths first, with no strlen per key.
using namespace std::string_view_literals;

// A failed build ends here as collected problems and a null result, so the exception does not stop
// the rest of the tree from being built.
const SceneObject* BuildingScope::UseTemplate(const std::string& path, ReadContext& ctx) {
  try {
    return &resources_.BuildTemplate(path, docs_);
  } catch (const SceneLoadError& e) {
    AppendUnique(problems_, e.Problems());
    return nullptr;
  }
}

DataAsset* BuildingScope::UseAsset(const std::string& path, ReadContext& ctx) {
  try {
    return &resources_.BuildAsset(path, docs_);
  } catch (const SceneLoadError& e) {
    AppendUnique(problems_, e.Problems());
    return nullptr;
  }
}

// Unlike templates and assets, a picture's problems are reported again through ctx with only their
// message kept, which places them at the setting that names the picture.
std::shared_ptr<Sprite> BuildingScope::UseSprite(const std::string& path, ReadContext& ctx) {
  try {
    return resources_.LoadSprite(path);
  } catch (const SceneLoadError& e) {
    for (const LoadProblem& p : e.Problems()) ctx.Error(p.message);
    return nullptr;
  }
}

TreeBuilder::TreeBuilder(Application& app, Resources& resources, const DocumentSet* docs, const Document& doc,
                         Scene& into)
    : BuildingScope(resources, docs),
      app_(app),
      doc_(doc),
      into_(into),
      ctx_(TypeRegistry::Of(app), doc.path, problems_, this, true) {}

const ObjectTarget* TreeBuilder::FindObject(std::string_view id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : &it->second;
}

void TreeBuilder::BuildScene() {
  auto objects = doc_.json.find("objects");
  if (objects == doc_.json.end() || !objects->is_array()) return;  // refused while checking
  auto at = ctx_.Enter("objects");
  for (size_t i = 0; i < objects->size(); ++i) {
    auto item = ctx_.Enter(i);
    CreateObject((*objects)[i], nullptr);
  }
  ApplySettings();
}

// A template file is itself the root object entry, so the path starts empty and no "objects" list
// is looked up.
SceneObject* TreeBuilder::CreateTemplateTree() {
  ctx_.SetPath("");
  return CreateObject(doc_.json, nullptr);
}

// Relies on the document having been checked: get<std::string>() and get<bool>() throw on a value
// of another JSON type. A null return drops this entry with its children, but the callers' loops
// go on to its siblings.
SceneObject* TreeBuilder::CreateObject(const Json& j, Transform* parent) {
  const ObjectEntries entries(j);
  SceneObject* obj = nullptr;
  const Json* name = entries[ObjectKey::Name];
  const Json* id = entries[ObjectKey::Id];
  if (const Json* t = entries[ObjectKey::Template]) {
    auto at = ctx_.Enter("template");
    const SceneObject* root = UseTemplate(t->get<std::string>(), ctx_);
    if (!root) return nullptr;  // its problems are in the template's own file
    obj = &app_.InstantiateInto(*root, into_, parent, nullptr, nullptr);
    if (name) obj->SetName(name->get<std::string>());
  } else {
    // An entry with only the id "door" is named "door", and one with neither key "Object". A
    // template copy takes a new name only from "name", never from its id.
    std::string objectName = "Object";
    if (name) {
      objectName = name->get<std::string>();
    } else if (id) {
      objectName = id->get<std::string>();
    }
    obj = &into_.CreateObject(std::move(objectName), parent);
  }
  Transform& transform = obj->GetTransform();
  if (const Json* tag = entries[ObjectKey::Tag]) obj->SetTag(tag->get<std::string>());
  if (const Json* l = entries[ObjectKey::Layer]) {
    auto at = ctx_.Enter("layer");
    int layer = obj->Layer();
    if (detail::ReadLayer(*l, layer, ctx_)) obj->SetLayer(layer);
  }
  // Position, rotation and scale start from the current value, so a list that fails to read writes
  // the old value back, and a template copy keeps what its entry leaves out.
  if (const Json* p = entries[ObjectKey::Position]) {
    Vec3 v = transform.LocalPosition();
    SettingCodec<Vec3>::Read(*p, v, ctx_);
    transform.SetLocalPosition(v);
  }
  if (const Json* r = entries[ObjectKey::Rotation]) {
    Quat q = transform.LocalRotation();
    SettingCodec<Quat>::Read(*r, q, ctx_);
    transform.SetLocalRotation(q);
  }
  if (const Json* s = entries[ObjectKey::Scale]) {
    Vec3 v = transform.LocalScale();
    SettingCodec<Vec3>::Read(*s, v, ctx_);
    transform.SetLocalScale(v);
  }
  if (const Json* a = entries[ObjectKey::Active]) obj->SetActive(a->get<bool>());
  if (const Json* p = entries[ObjectKey::Persistent]; p && p->get<bool>()) obj->MarkPersistent();
  if (id) ids_[id->get<std::string>()] = ObjectTarget{obj, nullptr};

  if (const Json* comps = entries[ObjectKey::Components]) {
    auto at = ctx_.Enter("components");
    const TypeRegistry& registry = ctx_.Registry();
    for (size_t i = 0; i < comps->size(); ++i) {
      auto item = ctx_.Enter(i);
      const Json& c = (*comps)[i];
      const auto typeName = c.find("type"sv);
      const TypeInfo* type = typeName != c.end() ? registry.Find(typeName->get_ref<const std::string&>()) : nullptr;
      std::unique_ptr<Component> made = type ? type->Create() : nullptr;
      if (!made) {
        ctx_.Error("cannot make a component of type '" + c.value("type", std::string()) + "'");
        continue;
      }
      Component& component = obj->Attach(std::move(made), type);
      if (auto e = c.find("enabled"sv); e != c.end() && !e->get<bool>()) component.SetEnabled(false);
      // Stores pointers into the document's JSON, which must therefore stay alive and unchanged
      // until ApplySettings has run. The kept place lets later problems name this component.
      components_.push_back({&component, type, &c, ctx_.Keep(places_)});
    }
  }
  if (const Json* o = entries[ObjectKey::Overrides]) {
    auto at = ctx_.Enter("overrides");
    overrides_.push_back({obj, o, ctx_.Keep(places_)});
  }
  if (const Json* children = entries[ObjectKey::Children]) {
    auto at = ctx_.Enter("children");
    for (size_t i = 0; i < children->size(); ++i) {
      auto item = ctx_.Enter(i);
      CreateObject((*children)[i], &transform);
    }
  }
  return obj;
}

// Component settings go first, in creation order, then overrides.
void TreeBuilder::ApplySettings() {
  for (const auto& p : components_) {
    ctx_.GoTo(places_, p.place);
    ReadSettings(*p.type, *p.json, p.component, ctx_, {"type", "enabled"});
  }
  for (const auto& p : overrides_) ApplyOverrides(p);
}

void TreeBuilder::ApplyOverrides(const PendingOverrides& p) {
  for (auto it = p.json->begin(); it != p.json->end(); ++it) {
    ctx_.GoTo(places_, p.place);
    auto at = ctx_.Enter(it.key());
    auto [objectPath, typeName] = SplitOverrideKey(it.key());
    Transform* t = &p.copy->GetTransform();
    size_t start = 0;
    // For "Body/Light" the first turn finds "Body" and sets start to 5; the second finds "Light"
    // and sets start to 11, past the length of 10, which ends the walk. An empty path skips the
    // loop and stays at the copy's root; a name that is not found leaves t null.
    while (t && !objectPath.empty() && start <= objectPath.size()) {
      size_t end = objectPath.find('/', start);
      if (end == std::string::npos) end = objectPath.size();
      t = t->Find(std::string_view(objectPath).substr(start, end - start));
      start = end + 1;
    }
    Component* component = t ? t->Owner().FindComponentByTypeName(typeName) : nullptr;
    const TypeInfo* type = component ? TypeRegistry::InfoOf(*component) : nullptr;
    if (!type) {
      ctx_.Error("the copy has no " + typeName + " component" + (objectPath.empty() ? "" : " at '" + objectPath + "'"));
      continue;
    }
    // Both values are applied here, since the template may have left the component disabled and
    // true must turn it back on.
    if (auto e = it.value().find("enabled"sv); e != it.value().end()) component->SetEnabled(e->get<bool>());
    ReadSettings(*type, it.value(), component, ctx_, {"enabled"});
  }
}

}  // namespace engine
