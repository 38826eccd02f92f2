#pragma once
// Registers the animation components with the reflection registry, so that
// scene files can name them: "Animator".

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
