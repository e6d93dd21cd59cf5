// A scrolled texture must repeat rather than stretch its edge pixels; texture
// files carry no wrap mode, so the components that scroll one set it.
// Relies on Material and Texture.
#pragma once

namespace engine {
class Material;
}

namespace aerolune {

// Sets the material's main texture (a shared asset) to repeat; nothing without one.
void MakeMainTextureRepeat(engine::Material& material);

}  // namespace aerolune
