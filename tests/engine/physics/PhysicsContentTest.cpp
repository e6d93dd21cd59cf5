// Checks physics content: templates, ".physics.json" materials and their errors.
// Relies on GoogleTest, a temporary content root and engine/physics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentError.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a content root of its own in the temporary directory: SetUp points Resources
// there, the test puts JSON in with Write and loads it back by path, and TearDown restores the
// real root before deleting the tree. One test follows good content from JSON to a clone in a live
// scene. The parameterized one feeds in a single bad file per case and checks what the
// ContentError carries.
class PhysicsContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so registering has to bear being repeated in one process.
    RegisterContentLoaders();
    RegisterPhysicsComponents();
    RegisterPhysicsLoaders();
    root_ =
        fs::temp_directory_path() /
        ("aerolune-physics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterized test's name holds a slash, as in NameTheFileAndField/NegativeBoxSize, so the
    // root can be two new levels deep.
    fs::create_directories(root_);
    Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    Resources::SetRoot(ContentRoot());
    // With an error code, a failed delete is ignored instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create folders, so "Materials" or "Prefabs" must exist first.
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load.
    std::ofstream(file) << text;
  }

  fs::path root_;
};

TEST_F(PhysicsContent, LoadsCollidersBodiesAndMaterials) {
  Write("Materials/Bounce.physics.json", R"({"bounciness": 0.8, "friction": 0.25})");
  Write("Prefabs/Piece.json", R"({
    "name": "Piece",
    "components": [
      {"type": "Rigidbody", "mass": 2.5, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.75, "center": [0, 1, 0], "material": "Materials/Bounce"},
      {"type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true}
    ]
  })");
  auto prefab = Resources::Load<Prefab>("Prefabs/Piece");
  ASSERT_TRUE(prefab);
  const GameObject& root = prefab->root();
  const auto* body = root.GetComponent<Rigidbody>();
  // ASSERT stops the test here; EXPECT would go on to dereference null.
  ASSERT_TRUE(body);
  EXPECT_EQ(body->mass, 2.5f);
  EXPECT_FALSE(body->useGravity);
  const auto* sphere = root.GetComponent<SphereCollider>();
  ASSERT_TRUE(sphere && sphere->material);
  EXPECT_EQ(sphere->radius, 0.75f);
  EXPECT_EQ(sphere->center, glm::vec3(0, 1, 0));
  // 0.8 has no exact binary form, hence the tolerant comparison; 2.5 and 0.75 do, and are compared
  // strictly.
  EXPECT_FLOAT_EQ(sphere->material->bounciness, 0.8f);
  EXPECT_FLOAT_EQ(sphere->material->friction, 0.25f);
  const auto* box = root.GetComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, glm::vec3(1, 2, 3));

  // A clone in a live scene keeps the fields, the shared material included.
  Time::Reset();
  Scene scene;
  PhysicsWorld::Attach(scene);
  GameObject& copy = scene.Instantiate(root);
  // Compares pointers: an equal copy of the material would fail.
  EXPECT_EQ(copy.GetComponent<SphereCollider>()->material, sphere->material);
  // The clone's collider must find the clone's own body, not the template's, before any frame has
  // run.
  EXPECT_EQ(copy.GetComponent<BoxCollider>()->attachedRigidbody(), copy.GetComponent<Rigidbody>());
}

struct BadCase {
  const char* name;
  const char* file;  // under the content root
  const char* json;
  const char* load;   // what to load: a template or a material
  const char* field;  // the field path the error must name
};

class PhysicsContentErrors : public PhysicsContent,
                             public ::testing::WithParamInterface<BadCase> {};

TEST_P(PhysicsContentErrors, NameTheFileAndField) {
  const BadCase& c = GetParam();
  Write(c.file, c.json);
  try {
    // The prefix picks the type to load; a path outside "Prefabs/" is loaded as a material.
    if (std::string(c.load).starts_with("Prefabs/"))
      Resources::Load<Prefab>(c.load);
    else
      Resources::Load<PhysicMaterial>(c.load);
    FAIL() << "loaded without an error";
  } catch (const ContentError& e) {
    // The error names the file relative to the content root, behind "content/", not by its
    // temporary path.
    EXPECT_EQ(e.file(), std::string("content/") + c.file);
    EXPECT_EQ(e.path(), c.field) << e.what();
  }
}

// In NegativeRadius the first collider is valid, so the path must say components[1], counting from
// zero. Case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsContentErrors,
    ::testing::Values(BadCase{"NegativeBoxSize", "Prefabs/Wall.json",
                              R"({"components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})",
                              "Prefabs/Wall", "components[0].size"},
                      BadCase{"NegativeRadius", "Prefabs/Ball.json",
                              R"({"children": [{"name": "Hull", "components": [
                     {"type": "SphereCollider", "radius": 1},
                     {"type": "SphereCollider", "radius": -0.5}]}]})",
                              "Prefabs/Ball", "children[0].components[1].radius"},
                      BadCase{"BouncinessAboveOne", "Materials/Rubber.physics.json",
                              R"({"bounciness": 1.5})", "Materials/Rubber", "bounciness"},
                      BadCase{"NegativeFriction", "Materials/Ice.physics.json",
                              R"({"friction": -1})", "Materials/Ice", "friction"},
                      BadCase{"UnknownMaterialField", "Materials/Odd.physics.json",
                              R"({"bounce": 0.5})", "Materials/Odd", "bounce"},
                      BadCase{"MaterialNotANumber", "Materials/Text.physics.json",
                              R"({"friction": "high"})", "Materials/Text", "friction"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
