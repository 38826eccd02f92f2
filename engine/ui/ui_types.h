#pragma once
// Registers the UI components with the reflection registry, so that scene files can name them: "Canvas",
// "RectTransform", "UiGroup", "Image", "TextLabel", "Button", "ScrollSnap".

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
