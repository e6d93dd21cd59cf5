// SceneRenderer: one frame of the scene's pictures. Cameras with a target
// texture draw first, then screen cameras, each in order of depth; a camera
// with image effects draws into a temporary texture that its effects pass
// along, the last one landing in the camera's target. Then the UI draw list
// goes over the screen. A target marked onlyWhenShown is drawn only when this
// frame's UI shows it, sized to how it is shown. Neighbouring draws of one mesh with one
// single-pass material go out as one instanced draw. Relies on GlDevice for every GL call and on
// the scene's Camera, Light, MeshRenderer and ParticleSystem components.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/GlDevice.h"

namespace engine {

class Scene;
class Camera;
class Component;
class Shader;
class Material;
class Texture;
class MeshRenderer;
class ParticleSystem;
struct UIDrawList;

struct RenderStats {
  int cameras = 0;
  int camerasSkipped = 0;  // their target is shown by nothing this frame
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int particlesDrawn = 0;
  int drawCalls = 0;
  // Main-thread seconds spent building and submitting the frame (before presenting),
  // set by the window backend; on a software GL this includes the driver's vertex work.
  double submitSeconds = 0.0;
  double presentSeconds = 0.0;  // copying to the window and swapping: waits for the GPU
};

class SceneRenderer {
 public:
  // Loads the built-in shaders (Shaders/Standard, Shaders/Internal/*) from the content root.
  explicit SceneRenderer(GlDevice& device);

  // Draws into the device's screen texture; ui may be null.
  void Render(Scene& scene, const UIDrawList* ui);
  const RenderStats& stats() const { return stats_; }
  RenderStats& stats() { return stats_; }

 private:
  struct DrawItem {
    DrawKey key;
    const ParticleSystem* particles;  // null for meshes
    glm::mat4 model;
  };

  void RenderCamera(Camera& camera);
  // Notes the size each onlyWhenShown texture is shown at by the UI this frame.
  void FindShownTargets(const UIDrawList* ui);
  // Sizes an onlyWhenShown target to how it is shown; false when it is not shown.
  bool FitShownTarget(RenderTexture& target) const;
  void DrawView(Camera& camera, RenderTexture* target, glm::ivec4 viewport);
  // A failing effect is logged and the frame goes on.
  void RunImageEffect(Camera& camera, Component& effect, RenderTexture& src, RenderTexture& dst);
  void DrawParticles(const ParticleSystem& ps, const Material& material, const Shader& shader,
                     const glm::mat4& view);

  GlDevice& device_;
  std::shared_ptr<Shader> ui_, blit_;
  std::shared_ptr<Material> defaultMaterial_, particleAdditive_, particleAlpha_;
  std::shared_ptr<Texture> particleTexture_;
  // An onlyWhenShown texture and the screen pixels its whole picture would cover.
  struct ShownTarget {
    const RenderTexture* texture;
    glm::vec2 pixels;
  };
  std::vector<ShownTarget> shown_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<DrawItem> items_;
  std::vector<DrawKey> keys_;
  std::vector<size_t> runs_;
  std::vector<MeshInstance> instances_;
  std::vector<DynamicVertex> scratch_;
  RenderStats stats_;
};

}  // namespace engine
