/*
 * Answers type questions by comparing C++ types and walking one module's registered types, with
 * the subclass filter built on IsTypeOrSubclassOf.
 */
#include "kit/ext/orv_type_ext.h"

bool OrvTypeExt::IsTypeOrSubclassOf(const engine::TypeInfo& src, const engine::TypeInfo& type) {
  if (src.CppType() == type.CppType()) return true;
  // DerivesFrom also accepts implemented interfaces, so with an interface on either side only the
  // exact match above counts.
  return !type.IsInterface() && !src.IsInterface() && src.DerivesFrom(type.CppType());
}

std::vector<const engine::TypeInfo*> OrvTypeExt::GetConcreteTypes(const engine::TypeInfo& type) {
  std::vector<const engine::TypeInfo*> types;
  for (const engine::TypeInfo* t : type.Module().Types())
    if (!t->IsAbstract()) types.push_back(t);
  return types;
}

std::vector<const engine::TypeInfo*> OrvTypeExt::GetConcreteTypesSubclassOf(const engine::TypeInfo& type) {
  std::vector<const engine::TypeInfo*> types;
  for (const engine::TypeInfo* t : type.Module().Types())
    if (!t->IsAbstract() && t != &type && IsTypeOrSubclassOf(*t, type)) types.push_back(t);
  return types;
}
