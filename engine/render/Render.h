// The render module's registration: component types for content files and
// loaders for meshes, shaders, materials, textures and render textures.
// Relies on the content module's registries.
#pragma once

namespace engine {

// Camera, Light, MeshFilter, MeshRenderer, ParticleSystem.
void RegisterRenderComponents();
// .obj/.mesh meshes (Meshes/...), shaders (Shaders/...), materials (Materials/...),
// .png textures, render textures (RenderTextures/...), and the generated meshes
// "Builtin/Cube", "Builtin/Quad", "Builtin/Sphere", "Builtin/Cylinder", "Builtin/Torus".
// Resources::SetRoot and ClearCache forget the generated ones: call this again after them.
void RegisterRenderLoaders();

}  // namespace engine
