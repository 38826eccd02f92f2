#pragma once
// The state of reading one file's settings: where in the file we are (the JSON path),
// the problems found so far, and how references in the file are resolved.
//
// Every file is read twice. First it is checked (on any thread, reading only the type
// registry): values are decoded into scratch copies and references are looked up by id.
// Then it is built (on the main thread): values land in the real objects and references
// resolve to them. Building() tells the two apart.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/data/load_error.h"
#include "engine/data/record.h"

namespace engine {

class SceneObject;
class DataAsset;
class Sprite;
class TypeRegistry;
class ReadContext;

// An object a reference in the file can name by its id.
struct ObjectTarget {
  SceneObject* object = nullptr;                             // while building
  const std::vector<std::string>* componentTypes = nullptr;  // while checking: its components' type names
};

// How the file being read resolves what it refers to (implemented by the file readers).
class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  // The object with this id in the same file, or null.
  virtual const ObjectTarget* FindObject(std::string_view id) const = 0;
  // Data-asset files stand alone: they cannot refer to scene objects.
  virtual bool AllowsObjectReferences() const { return true; }
  // The root of the template at `path` (null while checking, or on failure; problems go to ctx).
  virtual const SceneObject* UseTemplate(const std::string& path, ReadContext& ctx) = 0;
  // The data asset at `path` (null while checking, or on failure; problems go to ctx).
  virtual DataAsset* UseAsset(const std::string& path, ReadContext& ctx) = 0;
  // A sprite over the whole picture (PNG or JPEG) at `path` (null while checking, or on
  // failure; problems go to ctx).
  virtual std::shared_ptr<Sprite> UseSprite(const std::string& path, ReadContext& ctx);
};

class ReadContext {
 public:
  ReadContext(const TypeRegistry& registry, std::string file, std::vector<LoadProblem>& problems, ReferenceScope* scope,
              bool building)
      : registry_(&registry), file_(std::move(file)), problems_(&problems), scope_(scope), building_(building) {}

  bool Building() const { return building_; }
  const TypeRegistry& Registry() const { return *registry_; }
  ReferenceScope* Scope() const { return scope_; }
  const std::string& File() const { return file_; }
  // The JSON path of where we are ("/objects/3/components/0/speed").
  std::string Path() const { return Spell(steps_.data(), steps_.size()); }
  void SetPath(std::string path) {
    base_ = std::move(path);
    steps_.clear();
  }

  // One step of the path: a key, or an index where the key has no characters to point at.
  struct Step {
    std::string_view key;
    size_t index;
  };
  // A place to come back to: the steps taken since the path was last set, kept in an array
  // of the caller's that holds many places (so keeping one allocates nothing of its own).
  struct Place {
    size_t first = 0;
    size_t count = 0;
  };
  Place Keep(std::vector<Step>& places) const {
    const Place place{places.size(), steps_.size()};
    places.insert(places.end(), steps_.begin(), steps_.end());
    return place;
  }
  // Back to a kept place, under the same path set as when it was kept.
  void GoTo(const std::vector<Step>& places, Place place) {
    steps_.assign(places.begin() + static_cast<std::ptrdiff_t>(place.first),
                  places.begin() + static_cast<std::ptrdiff_t>(place.first + place.count));
  }
  // The JSON path of a kept place.
  std::string PathAt(const std::vector<Step>& places, Place place) const {
    return Spell(places.data() + place.first, place.count);
  }

  // Steps into a key or an index of the JSON text until the scope ends. The path is only
  // spelled out when asked for (most reads report nothing), so a key is kept by view: it
  // must outlive the scope (a key of the document being read, or a literal).
  class [[nodiscard]] PathScope {
   public:
    PathScope(ReadContext& ctx, size_t depth) : ctx_(&ctx), depth_(depth) {}
    ~PathScope() {
      if (ctx_->steps_.size() > depth_) ctx_->steps_.resize(depth_);
    }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    ReadContext* ctx_;
    size_t depth_;
  };
  PathScope Enter(std::string_view key) {
    steps_.push_back({key, 0});
    return PathScope(*this, steps_.size() - 1);
  }
  PathScope Enter(size_t index) {
    steps_.push_back({std::string_view(), index});
    return PathScope(*this, steps_.size() - 1);
  }

  // A problem at the current path.
  void Error(std::string message);
  // "expected <what>, got <kind of value>".
  void Expected(std::string_view what, const Json& got);
  size_t ProblemCount() const { return problems_->size(); }

 private:
  // The path set last followed by these steps.
  std::string Spell(const Step* steps, size_t count) const;

  const TypeRegistry* registry_;
  std::string file_;
  std::string base_;
  std::vector<Step> steps_;
  std::vector<LoadProblem>* problems_;
  ReferenceScope* scope_;
  bool building_;
};

// The keys and values of a JSON object in file order, or none for any other value. Walking
// them directly spares the document's type dispatch at every step of an iterator.
inline const Json::object_t& Members(const Json& value) {
  static const Json::object_t kNone;
  return value.is_object() ? value.get_ref<const Json::object_t&>() : kNone;
}

// "a string", "a number", "a list", ... for messages.
std::string JsonKind(const Json& value);
// A readable name of a C++ type for messages ("float", "string", "Pinball").
std::string TypeLabel(const std::type_info& type);
// "A, B, C".
std::string JoinNames(const std::vector<std::string>& names);
// The candidate closest in spelling to `name`, or empty when none is close.
std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates);
// "unknown <what> 'name' (did you mean 'x'?); expected one of: a, b" (the list when short).
std::string UnknownName(std::string_view what, std::string_view name, const std::vector<std::string>& candidates);

// Reads {"ref": "<id>"} (and "component" when componentName is given): the target, or null
// after reporting the problem. A null value gives null without a problem.
const ObjectTarget* ReadObjectReference(const Json& value, ReadContext& ctx, std::string* componentName);

}  // namespace engine
