// A live scene with an offscreen window backend for picture tests, and helpers
// to place cameras and meshes and to read back screen regions. Tests skip when
// no GL context can be made. Relies on SDL's offscreen driver and the render module.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/WindowBackend.h"
#include "tests/support/OffscreenGl.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    Time::Reset();
    RegisterRenderComponents();
    RegisterRenderLoaders();
    RenderSettings::Instance().Reset();
    WindowCallbacks callbacks;
    callbacks.buildUI = [this](UIDrawList& list) {
      if (ui) ui(list);
    };
    backend = WindowBackend::Create({kWidth, kHeight, false}, std::move(callbacks));
    if (!backend) GTEST_SKIP() << "no GL context can be made here";
  }

  void TearDown() override {
    scene.reset();
    backend.reset();
  }

  static std::shared_ptr<Material> MakeMaterial(const std::string& shader, Color color) {
    auto m = std::make_shared<Material>(Resources::Load<Shader>(shader));
    m->SetColor(color);
    return m;
  }

  Camera& AddCamera(glm::vec3 position, Color background) {
    GameObject& go = scene->CreateObject("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    Camera& c = go.AddComponent<Camera>();
    c.backgroundColor = background;
    return c;
  }

  GameObject& AddMesh(const std::string& mesh, glm::vec3 position, std::shared_ptr<Material> m,
                      glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& go = scene->CreateObject(mesh);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshFilter>().mesh = Resources::Load<Mesh>(mesh);
    go.AddComponent<MeshRenderer>().materials = {std::move(m)};
    return go;
  }

  // A light travelling along +z, straight onto faces that look at a camera behind them.
  Light& AddLight() {
    GameObject& go = scene->CreateObject("Light");
    return go.AddComponent<Light>();
  }

  void RenderFrame(float dt = 1.0f / 60.0f) {
    scene->Frame(dt);
    backend->Render(*scene);
    pixels = backend->ReadScreen();
  }

  // Mean colour (0..1) of a small square around a point given as fractions of
  // the screen from the top left.
  glm::vec4 At(float fx, float fy, int radius = 2) const {
    const int cx = static_cast<int>(fx * (kWidth - 1)), cy = static_cast<int>(fy * (kHeight - 1));
    glm::vec4 sum(0.0f);
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        sum += glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
        ++n;
      }
    return sum / static_cast<float>(std::max(n, 1));
  }

  // Saves the last frame under build/<preset>/tests/screens/ for a person to look at.
  std::string SaveShot(const std::string& name) {
    const std::string path =
        (std::filesystem::current_path() / "screens" / (name + ".png")).string();
    EXPECT_TRUE(backend->SaveScreenshot(path));
    return path;
  }

  OffscreenGl gl;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::unique_ptr<WindowBackend> backend;
  std::function<void(UIDrawList&)> ui;
  std::vector<uint8_t> pixels;
};

// Colour matchers with a tolerance wide enough for filtering and rounding.
inline bool Near(glm::vec4 c, glm::vec3 expected, float tolerance = 0.12f) {
  return glm::all(glm::lessThanEqual(glm::abs(glm::vec3(c) - expected), glm::vec3(tolerance)));
}

}  // namespace engine::testing

#define EXPECT_COLOR(actual, er, eg, eb)                                                     \
  EXPECT_TRUE(::engine::testing::Near((actual), glm::vec3((er), (eg), (eb))))                \
      << "got (" << (actual).r << ", " << (actual).g << ", " << (actual).b << ") expected (" \
      << (er) << ", " << (eg) << ", " << (eb) << ")"
