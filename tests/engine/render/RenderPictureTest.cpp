// Pictures from the offscreen GL backend: lighting and culling, fog, render
// textures, texture and UI orientation, viewports, particles and screenshots.
// Relies on RenderFixture; regions are compared with a tolerance, not pixel by pixel.
#include <stb/stb_image.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

using RenderPictureTest = RenderFixture;

TEST_F(RenderPictureTest, LitCubeShowsItsColourOverTheBackground) {
  AddCamera({0, 0, -5}, Color::Blue());
  AddLight();
  RenderSettings::Instance().ambientLight = Color(0.1f, 0.1f, 0.1f);
  AddMesh("Builtin/Cube", {0, 0, 0}, MakeMaterial("Shaders/Standard", Color(1.0f, 0.5f, 0.0f)));
  RenderFrame();
  SaveShot("LitCube");
  // Fully lit front face: the material colour (plus a little ambient); a culling
  // mistake would show the unlit back face from inside instead.
  EXPECT_COLOR(At(0.5f, 0.5f), 1.0f, 0.55f, 0.0f);
  EXPECT_COLOR(At(0.05f, 0.05f), 0.0f, 0.0f, 1.0f);
  EXPECT_COLOR(At(0.95f, 0.95f), 0.0f, 0.0f, 1.0f);
}

TEST_F(RenderPictureTest, FaceTurnedFromTheLightGetsOnlyAmbient) {
  AddCamera({0, 0, -5}, Color::Black());
  Light& light = AddLight();
  light.transform().SetEulerAngles({0, 180, 0});  // travelling towards the camera
  RenderSettings::Instance().ambientLight = Color(0.25f, 0.25f, 0.25f);
  AddMesh("Builtin/Cube", {0, 0, 0}, MakeMaterial("Shaders/Standard", Color::White()));
  RenderFrame();
  EXPECT_COLOR(At(0.5f, 0.5f), 0.25f, 0.25f, 0.25f);
}

TEST_F(RenderPictureTest, FogTintsFarObjectsTowardsTheFogColour) {
  AddCamera({0, 0, -5}, Color::Black());
  RenderSettings& rs = RenderSettings::Instance();
  rs.fog = true;
  rs.fogColor = Color::Green();
  rs.fogStart = 10.0f;
  rs.fogEnd = 50.0f;
  auto red = MakeMaterial("Shaders/Unlit", Color::Red());
  AddMesh("Builtin/Cube", {-1.2f, 0, 0}, red, glm::vec3(1.0f));      // 5 away: no fog
  AddMesh("Builtin/Cube", {12.0f, 0, 40.0f}, red, glm::vec3(8.0f));  // about 45 away: mostly fog
  RenderFrame();
  SaveShot("Fog");
  // Where the cubes' front faces land with a 60 degree view at 4:3.
  const glm::vec4 near = At(0.344f, 0.5f);
  const glm::vec4 far = At(0.69f, 0.5f);
  EXPECT_COLOR(near, 1.0f, 0.0f, 0.0f);
  EXPECT_GT(far.g, 0.6f);
  EXPECT_LT(far.r, 0.4f);
  EXPECT_GT(far.r, 0.02f) << "the far cube should still show a little of its own colour";
}

TEST_F(RenderPictureTest, RenderTextureShownOnAQuadKeepsItsOrientation) {
  // A camera that draws into a texture: yellow, with a red band over its upper half.
  auto rt = std::make_shared<RenderTexture>(64, 64);
  Camera& inner = AddCamera({0, 0, -5}, Color::Yellow());
  inner.gameObject().SetTag("Untagged");
  inner.orthographic = true;
  inner.orthographicSize = 1.0f;
  inner.targetTexture = rt;
  inner.cullingMask = 1u << 8;
  GameObject& band = AddMesh("Builtin/Cube", {0, 0.5f, 0},
                             MakeMaterial("Shaders/Unlit", Color::Red()), {4.0f, 1.0f, 1.0f});
  band.SetLayer(8);

  // The screen camera shows the texture on a quad that fills the middle of the view.
  Camera& outer = AddCamera({0, 0, -5}, Color::Black());
  outer.orthographic = true;
  outer.orthographicSize = 1.0f;
  outer.cullingMask = 1u << 0;
  auto shown = MakeMaterial("Shaders/Unlit", Color::White());
  shown->SetTexture("_MainTex", rt);
  AddMesh("Builtin/Quad", {0, 0, 0}, shown, {1.0f, 1.0f, 1.0f});
  RenderFrame();
  SaveShot("RenderTextureQuad");
  EXPECT_COLOR(At(0.5f, 0.4f), 1.0f, 0.0f, 0.0f);   // upper half of the quad
  EXPECT_COLOR(At(0.5f, 0.6f), 1.0f, 1.0f, 0.0f);   // lower half
  EXPECT_COLOR(At(0.05f, 0.5f), 0.0f, 0.0f, 0.0f);  // outside the quad
}

TEST_F(RenderPictureTest, TexturesAndUiKeepTheirTopRowOnTop) {
  // Top row red, bottom row green.
  auto tex = std::make_shared<Texture>(1, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
  tex->filter = TextureFilter::Nearest;
  Camera& cam = AddCamera({0, 0, -5}, Color::Black());
  cam.orthographic = true;
  cam.orthographicSize = 1.0f;
  auto m = MakeMaterial("Shaders/Unlit", Color::White());
  m->SetMainTexture(tex);
  AddMesh("Builtin/Quad", {0, 0, 0}, m, {2.0f, 2.0f, 1.0f});
  // The UI draws the same texture over the left quarter of the screen.
  ui = [&](UIDrawList& list) {
    UIDrawBatch b;
    b.texture = tex.get();
    const float w = list.screenWidth / 4.0f, h = static_cast<float>(list.screenHeight);
    const glm::vec4 white(1.0f);
    b.vertices = {{{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white}, {{w, h}, {1, 1}, white},
                  {{0, 0}, {0, 0}, white}, {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}};
    list.batches.push_back(std::move(b));
  };
  RenderFrame();
  SaveShot("TextureAndUiOrientation");
  EXPECT_COLOR(At(0.5f, 0.3f), 1.0f, 0.0f, 0.0f);
  EXPECT_COLOR(At(0.5f, 0.7f), 0.0f, 1.0f, 0.0f);
  EXPECT_COLOR(At(0.1f, 0.2f), 1.0f, 0.0f, 0.0f);
  EXPECT_COLOR(At(0.1f, 0.8f), 0.0f, 1.0f, 0.0f);
}

TEST_F(RenderPictureTest, CamerasDrawByDepthIntoTheirViewports) {
  Camera& right = AddCamera({0, 0, -5}, Color::Green());
  right.depth = 1.0f;
  right.rect = {0.5f, 0.0f, 0.5f, 1.0f};
  Camera& full = AddCamera({0, 0, -5}, Color::Blue());
  full.depth = 0.0f;
  RenderFrame();
  EXPECT_COLOR(At(0.25f, 0.5f), 0.0f, 0.0f, 1.0f);
  EXPECT_COLOR(At(0.75f, 0.5f), 0.0f, 1.0f, 0.0f);
}

TEST_F(RenderPictureTest, ParticleBurstDrawsThenDisappearsAfterItsLifetime) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject& go = scene->CreateObject("Sparks");
  ParticleSystem& ps = go.AddComponent<ParticleSystem>();
  ps.emissionRate = 0.0f;
  ps.bursts = {{0.0f, 40}};
  ps.startLifetime = 0.5f;
  ps.startSpeed = 0.0f;
  ps.startSize = 1.5f;
  ps.startColor = Color(1.0f, 0.8f, 0.2f);
  ps.loop = false;
  ps.duration = 0.25f;
  ps.shape.radius = 0.0f;
  RenderFrame();
  SaveShot("ParticleBurst");
  EXPECT_EQ(ps.particleCount(), 40);
  EXPECT_EQ(backend->stats().particlesDrawn, 40);
  const glm::vec4 lit = At(0.5f, 0.5f);
  EXPECT_GT(lit.r, 0.8f);
  EXPECT_GT(lit.g, 0.6f);
  EXPECT_COLOR(At(0.05f, 0.05f), 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 36; ++i) RenderFrame();  // 0.6 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_COLOR(At(0.5f, 0.5f), 0.0f, 0.0f, 0.0f);
}

TEST_F(RenderPictureTest, ScreenshotHoldsThePresentedFrame) {
  AddCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.6f));
  AddMesh("Builtin/Sphere", {0, 0, 0}, MakeMaterial("Shaders/Unlit", Color::White()));
  EXPECT_FALSE(backend->SaveScreenshot("screens/never.png")) << "nothing presented yet";
  RenderFrame();
  const std::string path = SaveShot("Screenshot");
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), data));
  stbi_image_free(data);
}

}  // namespace
}  // namespace engine::testing
