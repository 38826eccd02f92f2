#pragma once
// Registers the component classes of the input module and the camera with the reflection
// registry, so that scene files can name them: "Camera" (fieldOfView, orthographic,
// orthographicSize, nearClipPlane, farClipPlane, backgroundColor).

namespace engine {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

}  // namespace engine
