// The frame: cameras, culling, sorting, particles, image effects and the UI.
// Relies on GlDevice, Resources for built-in shaders and the render components.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace engine {

namespace {

// Draws a frame: Render gathers the scene's renderers, particle systems and cameras, draws camera
// by camera, then lays the UI on top. RenderCamera sends a view straight to its target or through
// temporaries for image effects; either way DrawView culls, sorts, groups neighbouring items into
// runs and submits them. DrawView reads the lists that Render gathered, so it works only inside a
// frame. The item, key, run, instance and vertex lists are rebuilt for each use and are members so
// that their memory is reused. Stats start afresh each frame and add up over the cameras.
constexpr int kTransparentQueue = DrawOrder::kTransparentQueue;
// Passed to TrimTemporaries; at 60 frames a second it keeps an idle temporary for about two
// seconds.
constexpr int kTemporaryKeepFrames = 120;

std::shared_ptr<Material> MakeMaterial(const std::string& shaderPath, const char* name) {
  auto shader = Resources::Load<Shader>(shaderPath);
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  return m;
}

// A soft round dot, the default look of a particle.
std::shared_ptr<Texture> MakeParticleTexture() {
  const int n = 64;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The half samples texel centres, which keeps the dot symmetric: x = 0 gives -0.984 and x =
      // 63 gives 0.984.
      const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Corners lie further out than 1 (about 1.39), so without the clamp their negative value
      // would be squared into a visible alpha.
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Squaring softens the edge: halfway out a is 0.5, and 0.25 * 255 + 0.5 is stored as 64.
      p[3] = static_cast<uint8_t>(a * a * 255.0f + 0.5f);
    }
  auto t = std::make_shared<Texture>(n, n, std::move(px));
  t->name = "Builtin/ParticleDot";
  return t;
}

// The six planes of a view-projection matrix, pointing inwards (x, y, z, w: dot(n, p) + w).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm indexes columns first, so this picks out a row. A clip-space point is inside when x, y and
  // z lie between -w and w, and each of those six inequalities is one plane: w + x >= 0 is r3 +
  // r0.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // With normals of length 1, dot(n, p) + w is a distance in world units, which SphereVisible can
  // compare with a radius.
  for (glm::vec4& v : p) v /= glm::length(glm::vec3(v));
  return p;
}

// A sphere is rejected only when it lies wholly behind one plane: with r = 2, a centre 1.5 behind
// stays and one 2.5 behind goes. Near a frustum corner an unseen sphere may pass, which costs a
// draw but loses no visible mesh.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace

SceneRenderer::SceneRenderer(GlDevice& device) : device_(device) {
  ui_ = Resources::Load<Shader>("Shaders/Internal/UI");
  blit_ = Resources::Load<Shader>("Shaders/Internal/Blit");
  device_.SetBlitShader(blit_);
  defaultMaterial_ = MakeMaterial("Shaders/Standard", "Default");
  particleTexture_ = MakeParticleTexture();
  particleAdditive_ = MakeMaterial("Shaders/Particles/Additive", "Default particles (additive)");
  particleAdditive_->SetMainTexture(particleTexture_);
  particleAlpha_ = MakeMaterial("Shaders/Particles/Alpha", "Default particles (alpha)");
  particleAlpha_->SetMainTexture(particleTexture_);
}

void SceneRenderer::Render(Scene& scene, const UIDrawList* ui) {
  stats_ = {};
  RenderTexture::TrimTemporaries(kTemporaryKeepFrames);
  // The whole screen is cleared first because cameras may cover just part of it, or clear nothing
  // themselves.
  device_.SetTarget(nullptr, {0, 0, device_.screen().width(), device_.screen().height()});
  device_.Clear(true, true, Color::Black());

  renderers_ = scene.FindObjectsOfType<MeshRenderer>();
  particleSystems_ = scene.FindObjectsOfType<ParticleSystem>();
  std::vector<Camera*> cameras = Camera::allCameras(scene);
  // Pictures that screen cameras may show (previews on a quad) are drawn first.
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](const Camera* c) { return c->targetTexture != nullptr; });
  // Must come before the loop, where FitShownTarget looks its texture up in this frame's list.
  FindShownTargets(ui);
  for (Camera* c : cameras) {
    // The target is resized before RenderCamera, which takes its pixel rectangle and aspect from
    // the target's current size.
    if (c->targetTexture && c->targetTexture->onlyWhenShown && !FitShownTarget(*c->targetTexture)) {
      ++stats_.camerasSkipped;
      continue;
    }
    RenderCamera(*c);
  }

  if (ui && ui_) device_.DrawUI(*ui, *ui_);
  stats_.drawCalls = device_.drawCalls();
}

void SceneRenderer::FindShownTargets(const UIDrawList* ui) {
  shown_.clear();
  // Without a UI the list stays empty, so cameras with an onlyWhenShown target are skipped.
  if (!ui) return;
  for (const UIDrawBatch& b : ui->batches) {
    if (!b.renderTexture || !b.renderTexture->onlyWhenShown) continue;
    auto it = std::find_if(shown_.begin(), shown_.end(),
                           [&](const ShownTarget& t) { return t.texture == b.renderTexture; });
    // Batches showing the same texture share one entry, so the largest showing among them wins.
    if (it == shown_.end()) it = shown_.insert(shown_.end(), {b.renderTexture, glm::vec2(0.0f)});
    // Each triangle's screen extent over its texture extent: the pixels the whole
    // picture would cover at that scale. The largest showing sets the size.
    for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
      glm::vec2 p0 = b.vertices[i].position, p1 = p0, t0 = b.vertices[i].uv, t1 = t0;
      for (size_t k = i + 1; k < i + 3; ++k) {
        p0 = glm::min(p0, b.vertices[k].position), p1 = glm::max(p1, b.vertices[k].position);
        t0 = glm::min(t0, b.vertices[k].uv), t1 = glm::max(t1, b.vertices[k].uv);
      }
      // A triangle 100 pixels wide that spans u from 0 to 0.5 shows half the picture, so the whole
      // would cover 100 / 0.5 = 200 pixels. An axis with almost no texture extent is left out
      // below, as it would divide by about zero.
      const glm::vec2 uv = t1 - t0, px = p1 - p0;
      for (int axis = 0; axis < 2; ++axis)
        if (uv[axis] > 1e-6f) it->pixels[axis] = std::max(it->pixels[axis], px[axis] / uv[axis]);
    }
  }
}

bool SceneRenderer::FitShownTarget(RenderTexture& target) const {
  auto it = std::find_if(shown_.begin(), shown_.end(),
                         [&](const ShownTarget& t) { return t.texture == &target; });
  if (it == shown_.end()) return false;
  const glm::vec2 full(target.fullWidth(), target.fullHeight());
  const float need = std::max(it->pixels.x / full.x, it->pixels.y / full.y);
  // Whole sixteenths of the full size, so a box that moves or pulses does not
  // remake the texture every frame; the shape stays the full size's.
  constexpr float kSteps = 16.0f;
  // The larger ratio sets the size, so neither axis falls short unless the full size is reached. A
  // 512 by 256 target shown at 200 by 50 needs 0.39; times 16 that is 6.25, rounded up to 7, so it
  // is drawn at 7/16, 224 by 112. The lower limit keeps a shown target from shrinking to nothing.
  const float scale = std::clamp(std::ceil(need * kSteps) / kSteps, 1.0f / kSteps, 1.0f);
  target.SetDrawSize(static_cast<int>(std::lround(full.x * scale)),
                     static_cast<int>(std::lround(full.y * scale)));
  return true;
}

void SceneRenderer::RenderCamera(Camera& camera) {
  ++stats_.cameras;
  RenderTexture* target = camera.targetTexture.get();
  RenderTexture& out = target ? *target : device_.screen();
  const glm::ivec4 rect = camera.PixelRect(out.width(), out.height());
  const std::vector<Component*> effects = FindImageEffects(camera.gameObject());
  if (effects.empty()) {
    DrawView(camera, target, rect);
    return;
  }
  const bool wholeTarget = rect == glm::ivec4(0, 0, out.width(), out.height());
  // Source and destination are the same texture here, which saves a temporary and a copy. The
  // camera must cover the whole target because an effect is given textures but no rectangle to
  // stay within.
  if (effects.size() == 1 && wholeTarget && effects[0]->RendersImageInPlace()) {
    DrawView(camera, target, rect);
    RunImageEffect(camera, *effects[0], out, out);
    return;
  }
  // The chain: the view in a temporary, then each effect from the last one's result.
  std::vector<RenderTexture*> borrowed;
  // The scene needs a depth buffer, hence 24 bits; the temporaries for effect results below do
  // without one.
  RenderTexture* current =
      RenderTexture::GetTemporary(rect.z, rect.w, RenderTextureFormat::ARGB32, 24);
  borrowed.push_back(current);
  DrawView(camera, current, {0, 0, rect.z, rect.w});
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // The last effect writes directly into the target when the camera fills it. With a partial
    // rectangle it gets a temporary instead, and the blit after the loop places the result.
    RenderTexture* dst = last && wholeTarget ? &out
                                             : RenderTexture::GetTemporary(
                                                   rect.z, rect.w, RenderTextureFormat::ARGB32, 0);
    if (dst != &out) borrowed.push_back(dst);
    // Taken before the effect runs so that any draw into dst shows as a change. If the last effect
    // draws nothing, current is still a temporary and the blit below carries the picture over.
    const uint64_t before = dst->drawCount;
    RunImageEffect(camera, *effects[i], *current, *dst);
    // An effect that drew nothing passes its source on unchanged.
    if (dst->drawCount != before) current = dst;
  }
  if (current != &out) device_.Blit(current, &out, nullptr, 0, &rect);
  // Returned after the blit, which may still read one of them. RunImageEffect catches standard
  // exceptions, so a failing effect does not keep the loans open.
  for (RenderTexture* t : borrowed) RenderTexture::ReleaseTemporary(t);
}

void SceneRenderer::RunImageEffect(Camera& camera, Component& effect, RenderTexture& src,
                                   RenderTexture& dst) {
  // Whatever the effect drew before throwing stays in dst and counts as its result; if it drew
  // nothing, the chain goes on with its source.
  try {
    effect.OnRenderImage(src, dst);
  } catch (const std::exception& e) {
    Log::Errorf("OnRenderImage of {} on '{}' failed: {}",
                effect.type() ? effect.type()->name : "component", camera.name(), e.what());
  }
}

void SceneRenderer::DrawView(Camera& camera, RenderTexture* target, glm::ivec4 viewport) {
  device_.SetTarget(target, viewport);
  switch (camera.clearFlags) {
    case CameraClear::SolidColor:
      device_.Clear(true, true, camera.backgroundColor);
      break;
    case CameraClear::Depth:
      // Colour from earlier cameras stays while their depth goes, so this view lies over theirs.
      device_.Clear(false, true, Color::Black());
      break;
    case CameraClear::Nothing:
      break;
  }
  const float aspect = static_cast<float>(viewport.z) / static_cast<float>(std::max(viewport.w, 1));
  FrameUniforms u;
  u.view = camera.worldToCameraMatrix();
  u.projection = camera.projectionMatrix(aspect);
  u.cameraPosition = camera.transform().position();
  if (const Light* light = Light::Find(camera.scene())) {
    u.lightDirection = light->direction();
    u.lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }
  const RenderSettings& rs = RenderSettings::Instance();
  u.ambient = {rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b};
  u.fogColor = {rs.fogColor.r, rs.fogColor.g, rs.fogColor.b};
  // Load checks the order of the two distances, but the fields are public and can be set past it.
  // This keeps the end beyond the start: 10 and 10 become 10 and 10.001. The third value switches
  // fog on.
  u.fogParams = {rs.fogStart, std::max(rs.fogEnd, rs.fogStart + 1e-3f), rs.fog ? 1.0f : 0.0f};
  u.time = Time::time();
  device_.SetFrameUniforms(u);

  // Built from projection times view, without a model matrix, so the planes are in world space
  // like the sphere centres tested below.
  const auto planes = FrustumPlanes(u.projection * u.view);
  const glm::vec3 eye = u.cameraPosition;
  const glm::vec3 forward = camera.transform().forward();
  items_.clear();
  for (const MeshRenderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->gameObject().layer())) continue;
    const MeshFilter* mf = r->GetComponent<MeshFilter>();
    if (!mf || !mf->mesh || mf->mesh->subMeshes.empty()) continue;
    const Mesh& mesh = *mf->mesh;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.bounds().center(), 1.0f));
    // The longest matrix column is the largest axis scale, so the sphere still covers an unevenly
    // scaled mesh: scales 1, 2 and 3 with a half diagonal of 2 give a radius of 6.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    if (!SphereVisible(planes, centre, glm::length(mesh.bounds().extents()) * scale)) {
      ++stats_.meshesCulled;
      continue;
    }
    ++stats_.meshesDrawn;
    const float depth = glm::dot(centre - eye, forward);
    // The world box around the mesh's box: each world axis takes the local
    // extents along it, whatever the turn.
    const glm::mat3 spread(glm::abs(glm::vec3(model[0])), glm::abs(glm::vec3(model[1])),
                           glm::abs(glm::vec3(model[2])));
    // A cube with half extents of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along
    // x and z and 1 along y.
    const float nearest = DrawOrder::DistanceToBox(eye, centre, spread * mesh.bounds().extents());
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
      const Material* m = r->MaterialFor(s);
      if (!m) m = defaultMaterial_.get();
      // A material without a shader keeps its own values and borrows the default material's
      // shader.
      const Shader* shader = m->shader() ? m->shader().get() : defaultMaterial_->shader().get();
      if (!shader) continue;
      const int queue = m->renderQueue();
      // The key's distance depends on the queue: transparent items use the depth of their centre
      // along the view direction, the others the distance from the eye to the nearest point of
      // their box.
      items_.push_back({{queue, queue >= kTransparentQueue ? depth : nearest, shader, m, &mesh, s},
                        nullptr,
                        model});
    }
  }
  for (const ParticleSystem* ps : particleSystems_) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 ||
        !camera.DrawsLayer(ps->gameObject().layer()))
      continue;
    const Material* m = ps->material                    ? ps->material.get()
                        : ps->blend == BlendMode::Alpha ? particleAlpha_.get()
                                                        : particleAdditive_.get();
    if (!m->shader()) continue;
    // A system is sorted as a whole by its own position; its particles are not ordered one by one.
    const float distance = glm::dot(ps->transform().position() - eye, forward);
    // The queue is raised to at least the transparent one, even for a material with a lower queue.
    // The model matrix is the identity because DrawParticles builds its vertices in world space.
    items_.push_back({{std::max(m->renderQueue(), kTransparentQueue), distance, m->shader().get(),
                       m, nullptr, 0},
                      ps,
                      glm::mat4(1.0f)});
  }
  std::sort(items_.begin(), items_.end(),
            [](const DrawItem& a, const DrawItem& b) { return DrawOrder::Before(a.key, b.key); });
  keys_.clear();
  for (const DrawItem& it : items_) keys_.push_back(it.key);
  // The runs are lengths, not start indices: 3, 1, 2 stands for items 0 to 2, item 3, and items 4
  // to 5. The loops below add up the lengths to find each start, so items_ must keep its order
  // from here on.
  DrawOrder::Runs(keys_, runs_);
  const std::vector<size_t>& runs = runs_;

  // A run of copies of one submesh is one instanced draw. Only single-pass shaders:
  // a run drawn pass by pass would layer differently from copies drawn one by one.
  auto instanced = [&](size_t first, size_t n) {
    // Both loops ask this same test; if they disagreed, the offsets into the instance list would
    // no longer match the runs.
    return n > 1 && items_[first].key.shader->passes.size() == 1;
  };
  instances_.clear();
  for (size_t first = 0, r = 0; r < runs.size(); first += runs[r++]) {
    if (!instanced(first, runs[r])) continue;
    for (size_t i = first; i < first + runs[r]; ++i) {
      const glm::mat4& model = items_[i].model;
      // Normals take the inverse transpose so that they stay at right angles to an unevenly scaled
      // surface: a scale of 2 along x becomes 0.5 for normals.
      instances_.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
    }
  }
  // The view's instances are handed over together, and each instanced draw then names its part by
  // offset and count.
  device_.SetInstances(instances_);

  size_t instance = 0;
  for (size_t first = 0, r = 0; r < runs.size(); first += runs[r++]) {
    const DrawItem& head = items_[first];
    const DrawKey& k = head.key;
    if (head.particles) {
      DrawParticles(*head.particles, *k.material, *k.shader, u.view);
      continue;
    }
    if (instanced(first, runs[r])) {
      const bool drawn = device_.DrawMeshInstanced(*k.mesh, k.subMesh, *k.material, *k.shader, 0,
                                                   instance, runs[r]);
      // Moves on even when the instanced draw reports false, since the run's matrices are in the
      // list either way. The copies are then drawn singly below, as are single items and shaders
      // with several passes.
      instance += runs[r];
      if (drawn) continue;
    }
    for (size_t i = first; i < first + runs[r]; ++i)
      for (size_t p = 0; p < k.shader->passes.size(); ++p)
        device_.DrawMesh(*k.mesh, k.subMesh, *k.material, *k.shader, p, items_[i].model);
  }
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Material& material,
                                  const Shader& shader, const glm::mat4& view) {
  // Camera-facing quads: the camera's right and up axes in world space.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  // The view matrix holds the inverse of the camera's rotation, so its rows are the camera's axes;
  // the indexing again picks rows from columns.
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  const glm::mat4 toWorld = ps.simulationToWorld();
  scratch_.clear();
  scratch_.reserve(ps.particles().size() * 6);
  for (const Particle& p : ps.particles()) {
    const glm::vec3 c = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
    // Only the centre goes through toWorld. The size is used as a world length, so a scale in that
    // matrix spreads the particles without enlarging them.
    const float h = ps.SizeOf(p) * 0.5f;
    const Color col = ps.ColorOf(p);
    const glm::vec4 colour(col.r, col.g, col.b, col.a);
    const glm::vec3 r = right * h, u = up * h;
    const DynamicVertex v00{c - r - u, {0, 0}, colour}, v10{c + r - u, {1, 0}, colour},
        v11{c + r + u, {1, 1}, colour}, v01{c - r + u, {0, 1}, colour};
    // Both triangles share the diagonal from v00 to v11 and wind clockwise as the camera sees
    // them, so face culling would treat the two halves alike.
    scratch_.insert(scratch_.end(), {v00, v01, v11, v00, v11, v10});
  }
  // Added once per view, outside the pass loop: a system drawn by two cameras counts twice, a
  // shader with two passes does not.
  stats_.particlesDrawn += ps.particleCount();
  for (size_t pass = 0; pass < shader.passes.size(); ++pass)
    device_.DrawDynamic(scratch_, material, shader, pass);
}

}  // namespace engine
