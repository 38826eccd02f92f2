#pragma once
// Small service contracts: hand over dependencies, initialise once, carry a name.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

// The untyped dependency array of Construct: engine objects, each of the class its position
// calls for, or null.
using OrvObjects = std::vector<engine::Object*>;

class IOrvConstructible {
 public:
  virtual ~IOrvConstructible() = default;
  virtual void Construct(const OrvObjects& deps) = 0;
};

class IOrvInitializable {
 public:
  virtual ~IOrvInitializable() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
};

template <class T>
class IOrvInitializableWith {
 public:
  virtual ~IOrvInitializableWith() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(T value) = 0;
};

class IOrvNamable {
 public:
  virtual ~IOrvNamable() = default;
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
};

// The element at `index` as a T: an index error (std::out_of_range) when the array is too
// short, an invalid-cast error (std::bad_cast) when the element is of another class; a null
// element gives null.
template <class T>
T* OrvDependencyAt(const OrvObjects& deps, size_t index) {
  if (index >= deps.size())
    throw std::out_of_range("Construct: dependency " + std::to_string(index) + " is missing (got " +
                            std::to_string(deps.size()) + ")");
  engine::Object* item = deps[index];
  if (!item) return nullptr;
  T* typed = dynamic_cast<T*>(item);
  if (!typed) throw std::bad_cast();
  return typed;
}

// Builds a dependency array from service pointers (interfaces of engine objects, or null).
template <class... T>
OrvObjects OrvDependencies(T*... items) {
  return OrvObjects{(items ? dynamic_cast<engine::Object*>(items) : nullptr)...};
}
