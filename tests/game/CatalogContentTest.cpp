// The shipped catalog and the templates it names: records load with unique,
// space-free ids and both default items, bodies carry the parts their skin
// expects, trails stream in world space, and a crash bursts and cleans up.
// Relies on the real content folder and the game's registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/HelicopterSkin.h"
#include "game/ParticlePlayer.h"
#include "game/ParticleTrail.h"
#include "game/PlayerController.h"
#include "game/SpinBehaviour.h"
#include "rules/Skin.h"
#include "rules/Trail.h"

namespace aerolune::test {
namespace {

constexpr const char* kDefaultBody = "19af05cca00ef8a418008115108bb07b";
constexpr const char* kDefaultTrail = "a72de15cc8ad6f245b90abf7e00a7ba5";

class CatalogContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Resources::SetRoot(engine::ContentRoot());
    engine::Resources::ClearCache();
    RegisterEverything();
    skins = engine::Resources::LoadAll<Skin>("Customizations/Skins");
    trails = engine::Resources::LoadAll<Trail>("Customizations/Trails");
  }

  std::vector<std::shared_ptr<Skin>> skins;
  std::vector<std::shared_ptr<Trail>> trails;
};

bool IsLowerHexId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

// The checks every catalog item shares, whatever its kind.
template <typename Item>
void ExpectWellFormedCatalog(const std::vector<std::shared_ptr<Item>>& items, size_t atLeast,
                             const std::string& defaultId, const char* kind) {
  SCOPED_TRACE(kind);
  ASSERT_GE(items.size(), atLeast);
  std::set<std::string> ids;
  std::set<int32_t> prices;
  bool sawDefault = false;
  for (const auto& item : items) {
    SCOPED_TRACE(item->ID);
    // The stored unlock list separates ids with single spaces.
    EXPECT_TRUE(IsLowerHexId(item->ID));
    EXPECT_TRUE(ids.insert(item->ID).second) << "duplicate id";
    // The shop sorts by price without a stable order, so equal prices would shuffle.
    EXPECT_TRUE(prices.insert(item->GetPrice()).second) << "shared price";
    EXPECT_FALSE(item->GetName().empty());
    EXPECT_GE(item->GetPrice(), 0);
    if (item->ID == defaultId) {
      sawDefault = true;
      EXPECT_EQ(item->GetPrice(), 0) << "the default item is owned from the start";
    }
  }
  EXPECT_TRUE(sawDefault) << "no item with the default id " << defaultId;
}

TEST_F(CatalogContentTest, RecordsLoadWithUniqueIdsAndTheDefaultItems) {
  ExpectWellFormedCatalog(skins, 4, kDefaultBody, "bodies");
  ExpectWellFormedCatalog(trails, 3, kDefaultTrail, "trails");
  for (const auto& s : skins) EXPECT_NE(s->skin, nullptr) << s->ID;
  for (const auto& t : trails) EXPECT_NE(t->trail, nullptr) << t->ID;
}

TEST_F(CatalogContentTest, BodyTemplatesCarryThePartsTheirSkinUses) {
  for (const auto& s : skins) {
    ASSERT_NE(s->skin, nullptr);
    const engine::GameObject& root = s->skin->root();
    SCOPED_TRACE(root.name());
    EXPECT_NE(root.GetComponent<HelicopterSkin>(), nullptr);
    // Both are looked up as direct children.
    const engine::Transform* body = nullptr;
    const engine::Transform* handle = nullptr;
    for (int i = 0; i < root.transform().childCount(); ++i) {
      const engine::Transform& c = *root.transform().GetChild(i);
      if (c.gameObject().name() == "Body") body = &c;
      if (c.gameObject().name() == "TrailHandle") handle = &c;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_NE(handle, nullptr);
    auto* renderer = body->gameObject().GetComponent<engine::MeshRenderer>();
    auto* filter = body->gameObject().GetComponent<engine::MeshFilter>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh, nullptr);
    // Body, window, landing, windshield and blades: one material per mesh group.
    EXPECT_EQ(renderer->materials.size(), 5u);
    EXPECT_EQ(filter->mesh->subMeshes.size(), 5u);
    for (const auto& m : renderer->materials) EXPECT_NE(m, nullptr);
    // The rotor takes rotorColor only as a direct child of Body with a renderer.
    bool rotorFound = false;
    for (int i = 0; i < body->childCount(); ++i) {
      const engine::GameObject& c = body->GetChild(i)->gameObject();
      if (c.name() == "Rotor") rotorFound = c.GetComponent<engine::MeshRenderer>() != nullptr;
    }
    EXPECT_TRUE(rotorFound);
    EXPECT_GE(root.GetComponentsInChildren<SpinBehaviour>(true).size(), 1u);
    EXPECT_GE(root.GetComponentsInChildren<engine::Collider>(true).size(), 2u);
  }
}

TEST_F(CatalogContentTest, BodiesKeepTheirRecolouredMaterialsToThemselves) {
  // A body recolours its cabin's shared materials, so a material shared with
  // another body would show the last-built body's colours on both.
  std::set<const engine::Material*> seen;
  for (const auto& s : skins) {
    const engine::GameObject& root = s->skin->root();
    const engine::Transform* body = root.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    std::vector<const engine::Material*> own;
    for (const auto& m : body->gameObject().GetComponent<engine::MeshRenderer>()->materials)
      own.push_back(m.get());
    if (const engine::Transform* rotor = body->Find("Rotor"))
      own.push_back(
          rotor->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial().get());
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    for (const engine::Material* m : own)
      EXPECT_TRUE(seen.insert(m).second) << root.name() << " shares " << m->name;
  }
}

TEST_F(CatalogContentTest, TrailTemplatesStreamParticlesInWorldSpace) {
  for (const auto& t : trails) {
    ASSERT_NE(t->trail, nullptr);
    const engine::GameObject& root = t->trail->root();
    SCOPED_TRACE(root.name());
    EXPECT_NE(root.GetComponent<ParticleTrail>(), nullptr);
    const auto systems = root.GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_GE(systems.size(), 1u);
    for (const engine::ParticleSystem* ps : systems) {
      // Local particles would ride along with the helicopter instead of trailing it.
      EXPECT_EQ(ps->simulationSpace, engine::SimulationSpace::World);
      EXPECT_TRUE(ps->loop);
      EXPECT_TRUE(ps->playOnAwake);
      EXPECT_GT(ps->emissionRate, 0.0f);
    }
  }
}

TEST_F(CatalogContentTest, ExplosionIsAOneShotBurstOnItsPlayer) {
  auto fx = engine::Resources::Load<engine::Prefab>(HelicopterSkin::kExplosionPath);
  ASSERT_NE(fx, nullptr);
  const engine::GameObject& root = fx->root();
  EXPECT_NE(root.GetComponent<ParticlePlayer>(), nullptr);
  // The player watches only the system on its own object.
  const auto* ps = root.GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->loop);
  int burst = 0;
  for (const auto& b : ps->bursts) burst += b.count;
  EXPECT_GT(burst, 0);
}

// A body on a bare player object in a live scene with physics, as a run spawns it.
struct LiveBody {
  explicit LiveBody(const Skin& skin, const Trail& trail) {
    engine::Time::Reset();
    engine::PhysicsWorld::Attach(scene);
    engine::GameObject& player = scene.CreateObject("Player");
    controller = &player.AddComponent<PlayerController>();
    root = &scene.Instantiate(skin.skin->root(), &player.transform());
    this->skin = root->GetComponent<HelicopterSkin>();
    if (this->skin) this->skin->SpawnTrail(trail.trail);
  }
  void Fly(int frames) {
    for (int f = 0; f < frames; ++f) {
      skin->OnUpdate();
      scene.Frame(1.0f / 60.0f);
    }
  }
  engine::Scene scene;
  PlayerController* controller = nullptr;
  engine::GameObject* root = nullptr;
  HelicopterSkin* skin = nullptr;
};

TEST_F(CatalogContentTest, RotorsTurnOnALiveBody) {
  for (const auto& s : skins) {
    SCOPED_TRACE(s->skin->root().name());
    LiveBody live(*s, *trails.front());
    ASSERT_NE(live.skin, nullptr);
    std::vector<std::pair<engine::Transform*, glm::quat>> spinners;
    for (SpinBehaviour* spin : live.root->GetComponentsInChildren<SpinBehaviour>())
      spinners.emplace_back(&spin->transform(), spin->transform().localRotation());
    ASSERT_GE(spinners.size(), 1u);
    // Seven frames turn every rotor well past a right angle, but no spinner a
    // whole number of turns (ten frames made the tail rotors' 360 degrees exactly).
    live.Fly(7);
    for (auto& [t, rest] : spinners)
      EXPECT_GT(1.0f - std::abs(glm::dot(rest, t->localRotation())), 1e-3f)
          << t->gameObject().name() << " did not turn";
  }
}

TEST_F(CatalogContentTest, EveryBodyBreaksUpExplodesAndCleansUp) {
  for (const auto& s : skins) {
    SCOPED_TRACE(s->skin->root().name());
    LiveBody live(*s, *trails.front());
    ASSERT_NE(live.skin, nullptr);
    live.Fly(10);
    std::vector<std::pair<engine::Rigidbody*, float>> pieces;
    for (auto* rb : live.root->GetComponentsInChildren<engine::Rigidbody>()) {
      EXPECT_TRUE(rb->isKinematic) << "pieces ride along until the crash";
      pieces.emplace_back(rb, rb->transform().position().y);
    }
    ASSERT_GE(pieces.size(), 2u);

    live.skin->OnDeath(*live.controller);
    live.scene.Frame(1.0f / 60.0f);
    engine::GameObject* fx = live.scene.Find("Explode 2");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_GT(fx->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    // A second and a half covers the burst's lifetime; then the effect is gone.
    for (int f = 0; f < 90; ++f) live.scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(live.scene.Find("Explode 2"), nullptr);
    for (auto& [rb, startY] : pieces)
      EXPECT_LT(rb->transform().position().y, startY - 0.5f) << rb->gameObject().name();
  }
}

}  // namespace
}  // namespace aerolune::test
