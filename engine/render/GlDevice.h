// GlDevice: every GL call of the engine. Uploads meshes, textures and render
// textures when they change, binds programs with their render state and
// material values, draws, blits and reads pixels back. The screen is itself a
// render texture (the frame is composed offscreen, then presented), so a
// screenshot reads exactly what was shown. Relies on libepoxy and a current context.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Mesh;
class Texture;
class Material;
class Shader;
struct ShaderPass;
struct UIDrawList;

// Values every pass may read, set once per camera.
struct FrameUniforms {
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{0.0f};
  glm::vec3 fogColor{0.5f};
  glm::vec3 fogParams{0.0f, 1.0f, 0.0f};  // start, end, on (1) or off (0)
  float time = 0.0f;
};

// The vertex of geometry built each frame (particles).
struct DynamicVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// One copy of a mesh in an instanced draw, as the vertex stage reads it.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;  // inverse transpose of the model's upper 3 x 3
};

class GlDevice {
 public:
  // `programCacheDir`: where linked programs are kept between starts (ProgramCache); empty: off.
  explicit GlDevice(std::string programCacheDir = {});
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  uint32_t id() const { return id_; }
  // The offscreen picture of the window; sized by BeginFrame.
  RenderTexture& screen() { return *screen_; }
  // Deletes released objects and sizes the screen texture.
  void BeginFrame(int width, int height);
  // Copies the screen texture to the window's framebuffer (drawable size).
  void Present(int drawableWidth, int drawableHeight);

  void ReleaseLater(GpuObjectKind kind, uint32_t handle);

  // Draws into target (null = the screen texture) within a pixel rectangle.
  void SetTarget(RenderTexture* target, glm::ivec4 viewport);
  void Clear(bool color, bool depth, const Color& c);

  void SetFrameUniforms(const FrameUniforms& u);
  // Draws one submesh with one pass; false when the pass cannot be used.
  bool DrawMesh(const Mesh& mesh, size_t subMesh, const Material& material, const Shader& shader,
                size_t pass, const glm::mat4& model);
  // The matrices the following instanced draws read, uploaded at once; they stay
  // until the next call.
  void SetInstances(const std::vector<MeshInstance>& instances);
  // Draws instances [first, first + count) of the last SetInstances as copies of
  // one submesh in one draw call; false when the pass has no instanced form (its
  // vertex stage ignores INSTANCED) or the range is not there: draw them one by one.
  bool DrawMeshInstanced(const Mesh& mesh, size_t subMesh, const Material& material,
                         const Shader& shader, size_t pass, size_t first, size_t count);
  void DrawDynamic(const std::vector<DynamicVertex>& triangles, const Material& material,
                   const Shader& shader, size_t pass);
  void DrawUI(const UIDrawList& list, const Shader& shader);
  // Copy of src into dst (null = the screen texture) through the pass, over the
  // whole of dst or, when given, a pixel rectangle of it; with a scissor, only the
  // pixels inside it change.
  void Blit(const RenderTexture* src, RenderTexture* dst, const Material* material, int pass,
            const glm::ivec4* rect = nullptr, const glm::ivec4* scissor = nullptr);
  void SetBlitShader(std::shared_ptr<Shader> shader) { blitShader_ = std::move(shader); }

  // RGBA8 pixels of a render texture, the top row first.
  std::vector<uint8_t> ReadPixels(const RenderTexture& rt);
  bool SupportsFormat(RenderTextureFormat format);

  // How many draw calls went out since BeginFrame, for the benchmark.
  int drawCalls() const { return drawCalls_; }

 private:
  uint32_t TextureHandle(const Texture& t);
  uint32_t ColorHandle(const RenderTexture& rt);
  bool EnsureTarget(const RenderTexture& rt, bool logIncomplete = true);
  void FlushGarbage();
  void EnsureMesh(const Mesh& mesh);
  bool UseProgram(const Shader& shader, size_t pass);
  bool UseProgram(const ShaderPass& pass, const std::string& shaderName);
  // The pass's instanced variant, linked; null when it has none.
  const ShaderPass* InstancedPass(const ShaderPass& pass, const std::string& shaderName);
  void UploadDynamic(const DynamicVertex* vertices, size_t count);
  void ApplyState(const ShaderPass& pass);
  void ApplyMaterial(const ShaderPass& pass, const Material& material);

  uint32_t id_;
  ProgramCache programCache_;
  std::unique_ptr<RenderTexture> screen_;
  std::shared_ptr<Texture> white_;
  std::shared_ptr<Shader> blitShader_;
  std::vector<std::pair<GpuObjectKind, uint32_t>> garbage_;
  uint32_t emptyVao_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0;
  size_t dynamicCapacity_ = 0;
  uint32_t instanceVbo_ = 0;
  size_t instanceCapacity_ = 0, instanceCount_ = 0;
  std::vector<DynamicVertex> uiVertices_;
  uint64_t frameStamp_ = 0;  // new with every BeginFrame and SetFrameUniforms
  FrameUniforms frame_;
  RenderTexture* target_ = nullptr;
  int drawCalls_ = 0;
  // What the GL state holds, so repeated draws with the same pass and material skip the calls.
  struct StateCache {
    uint32_t program = 0;
    const Material* material = nullptr;  // last applied to `program` this frame
    int blend = -1, zwrite = -1, ztest = -1, cull = -1;
  } cache_;
  void ForgetState() { cache_ = StateCache(); }
  std::vector<std::pair<RenderTextureFormat, bool>> formatSupport_;
};

}  // namespace engine
