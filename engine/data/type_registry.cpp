/*
 * Files each registered class under a module, a C++ type and, if it can be made, a name. The
 * Register templates build a description and pass it to Add, which rejects clashes, picks the
 * module and enters the type in the lookup tables; the Find functions and Names then read those
 * tables. The module comes from the live ModuleScope or else from the path of the calling source
 * file. Concrete components are also passed on to the application, so the registry must be bound
 * to one before they are added.
 */
#include "engine/data/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/application.h"

namespace engine {

TypeRegistry& TypeRegistry::Of(Application& app) {
  TypeRegistry& registry = app.State<TypeRegistry>();
  registry.app_ = &app;
  return registry;
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder that holds engine/: this file's path without "engine/data/type_registry.cpp".
std::string_view SourceRoot() {
  // Worked out once from the path the compiler recorded for this file:
  // "/w/engine/data/type_registry.cpp" gives "/w/". A build that passes relative paths gives an
  // empty root, and ModuleOfSource then takes its relative branch.
  static const std::string root = [] {
    std::string_view self = std::source_location::current().file_name();
    constexpr std::string_view tail = "engine/data/type_registry.cpp";
    return self.size() >= tail.size() ? std::string(self.substr(0, self.size() - tail.size())) : std::string();
  }();
  return root;
}

// The top folder of `file` below the source root; for a file elsewhere, its own folder's name.
std::string ModuleOfSource(std::string_view file) {
  std::string_view root = SourceRoot();
  std::string_view rest;
  if (!root.empty() && file.substr(0, root.size()) == root) {
    rest = file.substr(root.size());
  } else if (!file.empty() && !IsSeparator(file.front()) && file.find(':') == std::string_view::npos) {
    rest = file;  // already relative to the root
  } else {
    // With root "/w/", "/x/tools/a.cpp" ends up here: dropping the file name and its slash leaves
    // "/x/tools", and the scan back to the previous slash yields "tools".
    std::size_t end = file.size();
    while (end > 0 && !IsSeparator(file[end - 1])) --end;  // drop the file name
    if (end > 0) --end;
    std::size_t begin = end;
    while (begin > 0 && !IsSeparator(file[begin - 1])) --begin;
    return std::string(file.substr(begin, end - begin));
  }
  std::size_t slash = 0;
  while (slash < rest.size() && !IsSeparator(rest[slash])) ++slash;
  // "kit/ui/a.cpp" gives "kit"; a file directly in the root has no slash, so its whole file name
  // becomes the module.
  return std::string(rest.substr(0, slash));
}

}  // namespace

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If demangling
  // fails, the mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The previous name is kept in the scope object, so nested scopes must end in reverse order to
// restore it correctly. An empty module name acts as if no scope were live.
TypeRegistry::ModuleScope::ModuleScope(TypeRegistry& registry, std::string module)
    : registry_(registry), previous_(std::exchange(registry.scopedModule_, std::move(module))) {}

TypeRegistry::ModuleScope::~ModuleScope() { registry_.scopedModule_ = std::move(previous_); }

TypeModule& TypeRegistry::ModuleFor(const std::source_location& where) {
  const std::string name = scopedModule_.empty() ? ModuleOfSource(where.file_name()) : scopedModule_;
  for (auto& module : modules_)
    if (module->Name() == name) return *module;
  // Modules are held by pointer so that their addresses, which each TypeInfo keeps, survive growth
  // of the vector.
  modules_.push_back(std::make_unique<TypeModule>(name));
  return *modules_.back();
}

std::vector<const TypeModule*> TypeRegistry::Modules() const {
  std::vector<const TypeModule*> modules;
  for (const auto& module : modules_) modules.push_back(module.get());
  return modules;
}

const TypeModule* TypeRegistry::FindModule(std::string_view name) const {
  for (const auto& module : modules_)
    if (module->Name() == name) return module.get();
  return nullptr;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info, const std::source_location& where) {
  // The clash checks come before any table changes, so a rejected class leaves no trace. Abstract
  // types skip the name check because they never enter byName_.
  if (!info->IsAbstract() && byName_.count(info->Name()))
    throw std::logic_error("TypeRegistry: the name '" + info->Name() + "' is already registered for another class");
  if (byType_.count(std::type_index(info->CppType())))
    throw std::logic_error("TypeRegistry: " + TypeLabel(info->CppType()) + " is already registered as '" +
                           byType_.at(std::type_index(info->CppType()))->Name() + "'");
  if (info->Kind() == TypeKind::Component && !info->IsAbstract() && !app_) {
    // Reached through app.State<TypeRegistry>() rather than Of(app): bind to the current
    // application, but only if this registry is that application's.
    Application* current = Application::CurrentOrNull();
    if (current && current->HasState<TypeRegistry>() && &current->State<TypeRegistry>() == this) app_ = current;
    if (!app_)
      throw std::logic_error("TypeRegistry: get the registry with TypeRegistry::Of(app) to register components");
  }
  TypeInfo* raw = info.get();
  TypeModule& module = ModuleFor(where);
  // Keep Types() module by module: a type goes after the last type of its module.
  std::size_t at = 0;
  // With 3 types in the first module and 2 in the second, a type added to the first goes in at 3,
  // and one for a new third module at 5. This must be counted before the type joins its module's
  // own list, or the position would be one too high.
  for (const auto& m : modules_) {
    at += m->types_.size();
    if (m.get() == &module) break;
  }
  types_.push_back(std::move(info));
  raw->module_ = &module;
  module.types_.push_back(raw);
  ordered_.insert(ordered_.begin() + static_cast<std::ptrdiff_t>(at), raw);
  byType_[std::type_index(raw->CppType())] = raw;
  // Abstract types stop here: they can be found by C++ type but not by name, and Names leaves them
  // out.
  if (raw->IsAbstract()) return *raw;
  byName_[raw->Name()] = raw;
  if (raw->Kind() == TypeKind::Component) app_->RegisterComponentType(std::type_index(raw->CppType()), raw);
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names(TypeKind kind) const {
  std::vector<std::string> names;
  for (const auto& [name, info] : byName_)
    if (info->Kind() == kind) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

const TypeInfo* TypeRegistry::InfoOf(const Component& component) {
  // The cast gives null when the component has no type or its ComponentType is not a TypeInfo.
  return dynamic_cast<const TypeInfo*>(component.Type());
}

}  // namespace engine
