// The UI module's registration: component types for screen templates and the
// font loader. The app calls both once at start. Relies on the content module.
#pragma once

namespace engine {

// RectTransform, Canvas, CanvasGroup, Image, RawImage, Text, RichText, Button, InputField.
void RegisterUIComponents();
// Font assets from ".otf" and ".ttf" files.
void RegisterUILoaders();

}  // namespace engine
