// Registers the render module's components and asset loaders.
// Relies on Fields, Resources and every render asset type.
#include "engine/render/Render.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

void RegisterRenderComponents() {
  RegisterComponent<Camera>("Camera");
  RegisterComponent<Light>("Light");
  RegisterComponent<MeshFilter>("MeshFilter");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<ParticleSystem>("ParticleSystem");
}

void RegisterRenderLoaders() {
  // The OBJ first: where it ships, it is the source its cache is checked against.
  Resources::RegisterLoader<Mesh>({".obj", ".mesh", ".meshbin"}, &Mesh::Load);
  Resources::RegisterLoader<Shader>({".json"}, &Shader::Load);
  Resources::RegisterLoader<Material>({".json"}, &Material::Load);
  Resources::RegisterLoader<Texture>({".png"}, &Texture::Load);
  Resources::RegisterLoader<RenderTexture>({".json"}, &RenderTexture::Load);
  for (const char* name : {"Cube", "Quad", "Sphere", "Cylinder", "Torus"}) {
    auto mesh = std::make_shared<Mesh>();
    MeshPrimitives::ByName(name, *mesh);
    Resources::Add<Mesh>(std::string("Builtin/") + name, std::move(mesh));
  }
}

}  // namespace engine
