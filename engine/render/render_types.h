#pragma once
// Registers the visual components with the reflection registry, so that scene files can name
// them: "MeshRenderer", "ParticleSystem", "LineRenderer".

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
