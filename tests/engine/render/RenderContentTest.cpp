// Render assets and components from content, without a GPU: shader and
// material JSON, render textures and the temporary pool, render settings,
// component fields with their words, and shared versus own materials.
// Relies on the source content folder for the built-in shaders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"

namespace engine {
namespace {

using nlohmann::json;

// The clock, the content root and the registrations are reached through static or free calls, so
// they outlive any one test. GoogleTest builds a new fixture for each test and runs SetUp first,
// which puts this shared state back to a known start before anything is loaded or built.
class RenderContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Resources::SetRoot("");
    RegisterRenderComponents();
    RegisterRenderLoaders();
  }
  // Takes the place of the file reader that Shader::FromJson calls for "vertex" and "fragment"
  // names. The returned text contains the name, so a test can tell which file was asked for
  // without touching the disk.
  static std::string ReadSource(const std::string& name) {
    return "// " + name + "\nvoid main() {}\n";
  }
};

// Runs f and returns the ContentError's "path: message", or "" if nothing was thrown.
template <typename F>
std::string ErrorOf(F&& f) {
  // Only ContentError is turned into text; any other exception passes through and fails the test.
  // A call that throws nothing gives "", which cannot match a case's expected message, so wrongly
  // accepted input fails too.
  try {
    f();
  } catch (const ContentError& e) {
    return e.path() + ": " + e.message();
  }
  return "";
}

TEST_F(RenderContentTest, ShaderPassesCarryTheirState) {
  // The first pass names source files and the second carries its sources inline, so both ways of
  // giving a source are read in one shader.
  const auto s = Shader::FromJson(
      json::parse(
          R"({"passes": [{"vertex": "a.vert", "fragment": "a.frag", "blend": "additive", "cull": "off"},
                                  {"vertexSource": "x", "fragmentSource": "y", "ztest": "always"}]})"),
      "s.json", ReadSource);
  // ASSERT rather than EXPECT, because the lines below index both passes.
  ASSERT_EQ(s->passes.size(), 2u);
  EXPECT_EQ(s->passes[0].blend, BlendMode::Additive);
  EXPECT_FALSE(s->passes[0].zwrite) << "blending passes default to no depth writes";
  EXPECT_EQ(s->passes[0].cull, CullMode::Off);
  EXPECT_EQ(s->passes[0].vertexSource, "// a.vert\nvoid main() {}\n");
  // Neither pass sets "zwrite". The additive pass comes out false and this one, with no "blend",
  // comes out true, so the default follows from the blend mode.
  EXPECT_TRUE(s->passes[1].zwrite);
  EXPECT_EQ(s->passes[1].ztest, DepthTest::Always);
  EXPECT_EQ(s->passes[1].fragmentSource, "y");
  EXPECT_EQ(s->queue, 3000) << "a blending first pass draws with the transparent queue";
}

TEST_F(RenderContentTest, MalformedShadersNameTheField) {
  // Each case has a single fault, and the expected path leads to it, with the pass index where it
  // lies inside a pass: a bad "blend" in the first pass is reported as passes[0].blend.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"passes": []})", "passes: expected a non-empty array of passes"},
      {R"({"passes": [{"vertex": "a", "fragment": "b", "blend": "screen"}]})",
       "passes[0].blend: expected one of off, alpha, additive, premultiplied"},
      {R"({"passes": [{"fragment": "b"}]})", "passes[0].vertex: expected source file name"},
      {R"({"passes": [{"vertex": "a", "fragment": "b", "zwrite": 1}]})",
       "passes[0].zwrite: expected boolean"},
      {R"({"passes": [{"vertex": "a", "fragment": "b"}], "colour": 1})", "colour: unknown field"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { Shader::FromJson(json::parse(c.text), "s.json", ReadSource); }),
              c.error)
        << c.text;
}

TEST_F(RenderContentTest, BuiltInShadersLoadFromContent) {
  for (const char* path :
       {"Shaders/Standard", "Shaders/Unlit", "Shaders/UnlitTransparent", "Shaders/Additive",
        "Shaders/Particles/Additive", "Shaders/Particles/Alpha", "Shaders/Internal/Blit",
        "Shaders/Internal/UI"}) {
    // With no GPU here, the loop checks that a shader and its source text arrive, not that the
    // source compiles.
    auto s = Resources::Load<Shader>(path);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_FALSE(s->passes[0].vertexSource.empty()) << path;
  }
}

TEST_F(RenderContentTest, MaterialJsonSetsColoursFloatsAndTexturePlacement) {
  // The texture entry gives a placement but no image, so offset and scale must be kept even though
  // mainTexture() stays null.
  const auto m = Material::FromJson(json::parse(R"({
      "shader": "Shaders/Standard", "color": [0.2, 0.4, 0.6],
      "colors": {"_EmissionColor": [1, 0, 0, 1]}, "floats": {"_Boost": 2.5},
      "textures": {"_MainTex": {"offset": [0.5, 0], "scale": [2, 2]}},
      "queue": 2600})"),
                                    "m.json");
  EXPECT_EQ(m->color(), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Red());
  EXPECT_FLOAT_EQ(m->GetFloat("_Boost"), 2.5f);
  EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(m->mainTextureScale(), glm::vec2(2.0f));
  EXPECT_EQ(m->renderQueue(), 2600);
  EXPECT_EQ(m->mainTexture(), nullptr) << "no texture: the renderer samples white";
}

TEST_F(RenderContentTest, MalformedMaterialsNameTheField) {
  // Nested faults are named by keys joined with dots, such as textures._MainTex.scale, and an
  // unknown shader is reported against the "shader" field that asked for it.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"color": [1, 1, 1]})", "shader: expected shader resource path"},
      {R"({"shader": "Shaders/Nope"})", "shader: resource not found: Shaders/Nope"},
      {R"({"shader": "Shaders/Unlit", "floats": {"_Boost": "high"}})",
       "floats._Boost: expected number"},
      {R"({"shader": "Shaders/Unlit", "textures": {"_MainTex": {"scale": [1]}}})",
       "textures._MainTex.scale: expected array of 2 numbers"},
      {R"({"shader": "Shaders/Unlit", "tint": [1, 1, 1]})", "tint: unknown field"},
  };
  for (const auto& c : cases) {
    const std::string got = ErrorOf([&] { Material::FromJson(json::parse(c.text), "m.json"); });
    EXPECT_EQ(got, c.error) << c.text;
  }
}

TEST_F(RenderContentTest, OwnMaterialIsACopyMadeOnce) {
  Scene scene;
  GameObject& a = scene.CreateObject("A");
  GameObject& b = scene.CreateObject("B");
  auto shared = std::make_shared<Material>(Resources::Load<Shader>("Shaders/Unlit"));
  shared->SetColor(Color::Green());
  auto& ra = a.AddComponent<MeshRenderer>();
  auto& rb = b.AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(shared);
  rb.SetSharedMaterial(shared);
  // From here ra draws with its own copy while rb still points at the shared material. Red set on
  // the copy must therefore show in neither shared nor rb, while the shader itself stays one
  // object used by both materials.
  Material& own = ra.material();
  own.SetColor(Color::Red());
  EXPECT_EQ(&ra.material(), &own) << "the copy is made on the first request only";
  EXPECT_EQ(shared->color(), Color::Green());
  EXPECT_EQ(rb.sharedMaterial()->color(), Color::Green());
  EXPECT_EQ(own.shader(), shared->shader());
  // Assigning a shared material again drops the copy.
  ra.SetSharedMaterial(shared);
  // This request makes a fresh copy from the green shared material. Had the earlier copy survived
  // the assignment, its red would still be in use.
  EXPECT_NE(&ra.material(), shared.get());
  EXPECT_EQ(ra.sharedMaterial()->color(), Color::Green());
}

TEST_F(RenderContentTest, TemporaryRenderTexturesAreReused) {
  RenderTexture* a = RenderTexture::GetTemporary(64, 32);
  RenderTexture* b = RenderTexture::GetTemporary(64, 32);
  // Both are lent out at once, so equal sizes must not yield the same texture. Only after a is
  // released may the next 64 x 32 request return it.
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);
  EXPECT_NE(RenderTexture::GetTemporary(64, 32, RenderTextureFormat::ARGBHalf), a);
  // The three are a (lent again), b and the half-float one. The count covers the whole static
  // pool, so it holds only if no earlier loan is outstanding.
  EXPECT_EQ(RenderTexture::temporariesInUse(), 3u);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
  Scene scene;
  // Lets a and b lie released for five frames before the trim, so that they are old enough to be
  // dropped.
  for (int i = 0; i < 5; ++i) scene.Frame(0.01f);
  RenderTexture::TrimTemporaries(2);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1u) << "the half-float one is still lent out";
}

TEST_F(RenderContentTest, HeadlessSupportsOnlyTheBaselineFormat) {
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB32));
  // The pool test above borrows an ARGBHalf texture in the same headless setup, so getting a loan
  // is no sign that the format is supported.
  EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
}

TEST_F(RenderContentTest, RenderSettingsFromASceneFile) {
  // A local object, so the shared RenderSettings::Instance() is left alone.
  RenderSettings rs;
  rs.Load(json::parse(R"({"fog": true, "fogColor": [0, 0.5, 0], "fogStart": 5, "fogEnd": 40,
                          "ambient": [0.3, 0.3, 0.4]})"),
          "content/Scenes/Game.json");
  EXPECT_TRUE(rs.fog);
  EXPECT_EQ(rs.fogColor, Color(0.0f, 0.5f, 0.0f));
  EXPECT_FLOAT_EQ(rs.fogStart, 5.0f);
  EXPECT_FLOAT_EQ(rs.fogEnd, 40.0f);
  EXPECT_EQ(rs.ambientLight, Color(0.3f, 0.3f, 0.4f));
  EXPECT_EQ(ErrorOf([&] { rs.Load(json::parse(R"({"fogStart": 9, "fogEnd": 3})"), "f"); }),
            "renderSettings.fogEnd: must be greater than fogStart");
  EXPECT_EQ(ErrorOf([&] { rs.Load(json::parse(R"({"haze": 1})"), "f"); }),
            "renderSettings.haze: unknown field");
  // Fog is still on from the first Load, though neither bad block mentions it. A Load that reset
  // the fields before checking the block would have turned it off.
  EXPECT_TRUE(rs.fog) << "a bad block leaves the settings as they were";
  // A null block is not an error: it puts the defaults back, which have fog off.
  rs.Load(nullptr, "f");
  EXPECT_FALSE(rs.fog);
}

TEST_F(RenderContentTest, ComponentFieldsReadTheirWords) {
  Scene scene;
  // The cullingMask 4294967295 is 2^32 - 1, all 32 layer bits set. It does not fit a signed 32-bit
  // integer, so the field has to be read as unsigned.
  const auto roots = BuildObjects(scene, json::parse(R"([
      {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "depth", "fieldOfView": 50,
                                      "cullingMask": 4294967295, "rect": [0, 0, 0.5, 1]}]},
      {"name": "Fx", "components": [{"type": "ParticleSystem", "blend": "alpha", "simulationSpace": "world",
                                     "shape": {"type": "sphere", "radius": 2},
                                     "bursts": [{"time": 0.5, "count": 12}]}]}])"),
                                  "content/Scenes/T.json", "objects");
  ASSERT_EQ(roots.size(), 2u);
  const Camera* cam = roots[0]->GetComponent<Camera>();
  EXPECT_EQ(cam->clearFlags, CameraClear::Depth);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
  EXPECT_EQ(cam->rect, glm::vec4(0, 0, 0.5f, 1));
  const ParticleSystem* ps = roots[1]->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->blend, BlendMode::Alpha);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  EXPECT_EQ(ps->shape.type, ParticleShapeType::Sphere);
  EXPECT_FLOAT_EQ(ps->shape.radius, 2.0f);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 12);

  // The faulty object has no name, so the path finds it by position, starting from the "objects"
  // label passed to BuildObjects.
  EXPECT_EQ(ErrorOf([&] {
              BuildObjects(scene, json::parse(R"([{"components": [{"type": "ParticleSystem",
                                                   "shape": {"type": "cube"}}]}])"),
                           "content/Scenes/T.json", "objects");
            }),
            "objects[0].components[0].shape.type: expected one of sphere, cone, mesh");
}

TEST_F(RenderContentTest, CameraMatricesAreLeftHanded) {
  Scene scene;
  GameObject& go = scene.CreateObject("Cam");
  go.transform().SetPosition({0, 0, -10});
  Camera& cam = go.AddComponent<Camera>();
  // In front (+z) lands in the middle with positive depth; +x lands on the right.
  const glm::vec3 ahead = cam.WorldToViewportPoint({0, 0, 0}, 1.0f);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(cam.WorldToViewportPoint({1, 1, 0}, 1.0f).x, 0.5f);
  EXPECT_GT(cam.WorldToViewportPoint({1, 1, 0}, 1.0f).y, 0.5f);
  // A round trip from viewport to world and back. Both calls need the same aspect, 1.5, or x would
  // not return to 0.8.
  const glm::vec3 back = cam.ViewportToWorldPoint({0.8f, 0.3f, 10.0f}, 1.5f);
  const glm::vec3 again = cam.WorldToViewportPoint(back, 1.5f);
  EXPECT_NEAR(again.x, 0.8f, 1e-4f);
  EXPECT_NEAR(again.y, 0.3f, 1e-4f);
  // With its default rect a camera covers the whole target, here 200 x 100 pixels from the corner.
  EXPECT_EQ(cam.PixelRect(200, 100), glm::ivec4(0, 0, 200, 100));
}

}  // namespace
}  // namespace engine
