#pragma once
// The simple name of a class (no namespace, no template arguments), for messages and for
// the scene objects that singletons make for themselves.

#include <string>
#include <typeinfo>

std::string OrvSimpleTypeName(const std::type_info& type);

template <class T>
std::string OrvSimpleTypeName() {
  return OrvSimpleTypeName(typeid(T));
}
