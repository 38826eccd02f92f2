#pragma once
// What the engine needs to know about a registered component class: its name, how to make
// one, and how to copy the designer's settings from one instance to another.

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Object;
class Component;

// Maps objects and components of an original tree to their copies, so that references
// inside a copied tree point into the copy.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

class ComponentType {
 public:
  virtual ~ComponentType() = default;
  virtual const std::string& Name() const = 0;
  virtual std::unique_ptr<Component> Create() const = 0;
  virtual void CopySettings(const Component& from, Component& to, const ObjectRemap& remap) const = 0;
};

}  // namespace engine
