/*
 * Demangles a type's name and cuts it down to the bare class name.
 */
#include "core/services/orv_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string OrvSimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Template arguments go first, as they may hold "::" themselves: a::Box<b::C> becomes a::Box,
  // then Box.
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}
