// make_icons: renders every catalog body and trail in front of a camera with
// offscreen GL and saves each as a shop icon (content/Textures/Icons/<kind>/<name>.png).
// Relies on the game's registration, the window backend (SDL_VIDEODRIVER=offscreen)
// and stb_image_write. Fixed frame times and seeds keep the pictures the same run to run.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Registration.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/WindowBackend.h"
#include "game/SkinBehaviour.h"
#include "rules/Skin.h"
#include "rules/Trail.h"

namespace {

constexpr int kSize = 256;
constexpr float kDt = 1.0f / 60.0f;
// Where the trail camera starts: behind the helicopter's start and a little above, so the last
// half second of trail fills the card and the helicopter itself is just out of view.
const glm::vec3 kTrailView{-1.2f, 0.09f, -5.0f};
// The swoop: height in units and how fast it turns (radians per second).
constexpr float kSwoop = 0.2f;
constexpr float kSwoopRate = 7.0f;
// The body every trail icon is made behind, hidden so only the trail shows.
constexpr const char* kTrailCarrier = "Prefabs/Bodies/Classic";

std::string FileName(const std::string& resourcePath) {
  return std::filesystem::path(resourcePath).filename().string();
}

// The navy every icon is rendered over; trail icons then swap it for a lighter sky.
const glm::vec3 kRenderBackdrop{0.11f, 0.17f, 0.31f};
// A trail card's sky, top to bottom, and how much more of it the trail covers than in the
// render: a thin trail of soft particles reads as a smudge on the small card otherwise.
const glm::vec3 kSkyTop{0.45f, 0.64f, 0.90f};
const glm::vec3 kSkyBottom{0.30f, 0.46f, 0.76f};
constexpr float kTrailCover = 2.5f;

// Each pixel is the backdrop blended towards a particle's colour; that colour and how much it
// covers are read back (taking the channel that moved furthest towards full as the measure), and
// the colour goes over the sky with its cover boosted, so hues stay and nothing bleaches white.
void OverSky(std::vector<uint8_t>& pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // ReadScreen's rows run top to bottom.
    const glm::vec3 sky = glm::mix(kSkyTop, kSkyBottom, static_cast<float>(y) / (height - 1));
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const glm::vec3 seen{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
      const glm::vec3 moved = seen - kRenderBackdrop;
      float cover = 0.0f;
      for (int c = 0; c < 3; ++c) cover = std::max(cover, moved[c] / (1.0f - kRenderBackdrop[c]));
      cover = std::min(cover, 1.0f);
      glm::vec3 out = sky;
      if (cover > 1.0f / 255.0f) {
        const glm::vec3 colour = glm::clamp(kRenderBackdrop + moved / cover, 0.0f, 1.0f);
        out = glm::mix(sky, colour, std::min(1.0f, cover * kTrailCover));
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(out[c] * 255.0f));
    }
  }
}

bool Save(engine::WindowBackend& window, const std::filesystem::path& file, bool trail) {
  std::vector<uint8_t> pixels = window.ReadScreen();
  if (pixels.empty()) return false;
  if (trail) OverSky(pixels, window.width(), window.height());
  std::filesystem::create_directories(file.parent_path());
  return stbi_write_png(file.string().c_str(), window.width(), window.height(), 4, pixels.data(),
                        window.width() * 4) != 0;
}

engine::Camera& MakeCamera(engine::Scene& scene, glm::vec3 at, glm::vec3 target, float size) {
  engine::GameObject& go = scene.CreateObject("IconCamera");
  go.transform().SetPosition(at);
  go.transform().LookAt(target);
  auto& cam = go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = size;
  // The shop card's own navy, so a body's icon sits on the card like a window into the preview.
  cam.backgroundColor = {kRenderBackdrop.r, kRenderBackdrop.g, kRenderBackdrop.b, 1.0f};
  cam.farClipPlane = 50.0f;
  return cam;
}

void AddLight(engine::Scene& scene) {
  engine::GameObject& go = scene.CreateObject("IconLight");
  go.transform().SetEulerAngles({45.0f, -30.0f, 0.0f});
  go.AddComponent<engine::Light>();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::path(engine::ContentRoot()) / "Textures" / "Icons";
  engine::Resources::SetRoot(engine::ContentRoot());
  aerolune::RegisterEverything();
  engine::BackendOptions options;
  options.width = kSize;
  options.height = kSize;
  auto window = engine::WindowBackend::Create(options, {});
  if (!window) {
    std::fprintf(stderr, "make_icons: no GL context (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  int failures = 0;

  for (const auto& body : engine::Resources::LoadAll<aerolune::Skin>("Customizations/Skins")) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::PhysicsWorld::Attach(scene);
    MakeCamera(scene, {1.6f, 1.0f, -3.2f}, {-0.12f, 0.05f, 0.0f}, 0.74f);
    AddLight(scene);
    if (body->skin) scene.Instantiate(body->skin->root());
    scene.Frame(kDt);
    window->Render(scene);
    const auto file =
        out / "Bodies" / (FileName(body->skin ? body->skin->path() : body->ID) + ".png");
    if (!Save(*window, file, false)) ++failures;
    std::printf("%s\n", file.string().c_str());
  }

  auto carrier = engine::Resources::Load<engine::Prefab>(kTrailCarrier);
  for (const auto& trail : engine::Resources::LoadAll<aerolune::Trail>("Customizations/Trails")) {
    engine::Time::Reset();
    engine::Random::Shared().Seed(1);
    engine::Scene scene;
    engine::PhysicsWorld::Attach(scene);
    engine::Camera& cam = MakeCamera(scene, kTrailView, kTrailView + glm::vec3(0, 0, 5), 0.62f);
    AddLight(scene);
    if (carrier && trail->trail) {
      engine::GameObject& copter = scene.Instantiate(carrier->root());
      auto* skin = copter.GetComponent<aerolune::SkinBehaviour>();
      if (skin) skin->SpawnTrail(trail->trail);
      // The trail streams out behind a helicopter flying at the game's opening pace and
      // swooping up, so the icon shows a curve across the card rather than a thin line.
      for (int i = 0; i < 90; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float climb = kSwoop * std::cos(t * kSwoopRate) * kSwoopRate * kDt;
        copter.transform().Translate({4.5f * kDt, climb, 0.0f}, engine::Space::World);
        cam.transform().Translate({4.5f * kDt, 0.0f, 0.0f}, engine::Space::World);
        scene.Frame(kDt);
      }
      copter.transform().Find("Body")->gameObject().SetActive(false);
      for (const char* part : {"TailBoom", "Engine", "SkidNear", "SkidFar"})
        if (auto* t = copter.transform().Find(part)) t->gameObject().SetActive(false);
    }
    window->Render(scene);
    const auto file =
        out / "Trails" / (FileName(trail->trail ? trail->trail->path() : trail->ID) + ".png");
    if (!Save(*window, file, true)) ++failures;
    std::printf("%s\n", file.string().c_str());
  }
  return failures == 0 ? 0 : 1;
}
