// Copies of one mesh with one material go out as a single instanced draw and
// look exactly as when drawn one by one: turned, unevenly scaled cubes lit
// from the side (so the per-copy normal matrices show), opaque and additive.
// A shader whose vertex stage ignores INSTANCED still draws each copy in its
// place. Relies on RenderFixture (offscreen GL) and the content's shaders.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class InstancingPictureTest : public RenderFixture {
 protected:
  // A 4 x 3 grid of cubes; with `shared` every cube has the same material (one
  // instanced draw), otherwise each its own copy of it (one draw each).
  void BuildGrid(const std::shared_ptr<Material>& material, bool shared) {
    scene = std::make_unique<Scene>();
    AddCamera({0, 0, -10}, Color(0.1f, 0.1f, 0.2f));
    AddLight().transform().SetEulerAngles({30, 40, 0});
    RenderSettings::Instance().ambientLight = Color(0.2f, 0.2f, 0.2f);
    for (int i = 0; i < 12; ++i) {
      const glm::vec3 at(-4.5f + 3.0f * (i % 4), -3.0f + 3.0f * (i / 4), 0.0f);
      auto m = shared ? material : std::make_shared<Material>(*material);
      GameObject& go = AddMesh("Builtin/Cube", at, m, glm::vec3(1.0f + 0.2f * (i % 3), 1.5f, 0.8f));
      go.transform().SetEulerAngles({15.0f * i, 25.0f + 10.0f * i, 5.0f * i});
    }
  }

  struct Picture {
    std::vector<uint8_t> pixels;
    int drawCalls = 0;
  };

  Picture Draw(const std::shared_ptr<Material>& material, bool shared) {
    BuildGrid(material, shared);
    RenderFrame();
    return {pixels, backend->stats().drawCalls};
  }

  // The largest difference of any channel of any pixel.
  static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
  }
};

TEST_F(InstancingPictureTest, OneInstancedDrawLooksLikeTwelveSingleDraws) {
  struct Case {
    const char* name;
    const char* shader;
  };
  const Case cases[] = {{"lit, opaque", "Shaders/Standard"}, {"additive", "Shaders/Additive"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto material = MakeMaterial(c.shader, Color(0.9f, 0.6f, 0.2f, 0.7f));
    const Picture single = Draw(material, false);
    const Picture instanced = Draw(material, true);
    EXPECT_EQ(single.drawCalls, 12);
    EXPECT_EQ(instanced.drawCalls, 1);
    ASSERT_EQ(single.pixels.size(), instanced.pixels.size());
    EXPECT_LE(MaxDifference(single.pixels, instanced.pixels), 1);
    // Something was drawn at all: the centre of the first cube is not the background.
    EXPECT_NE(single.pixels, std::vector<uint8_t>(single.pixels.size(), single.pixels[0]));
  }
  SaveShot("InstancedGrid");
}

TEST_F(InstancingPictureTest, ShaderWithoutAnInstancedFormDrawsEachCopyInItsPlace) {
  const std::string vertex =
      "in vec3 a_Position;\nuniform mat4 u_Model;\nuniform mat4 u_ViewProjection;\n"
      "void main() { gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0); }\n";
  const std::string fragment =
      "uniform vec4 _Color;\nout vec4 fragColor;\nvoid main() { fragColor = _Color; }\n";
  const nlohmann::json j = {
      {"passes", {{{"vertexSource", vertex}, {"fragmentSource", fragment}, {"cull", "off"}}}}};
  auto shader = Shader::FromJson(j, "Flat.json", [](const std::string&) { return std::string(); });
  auto material = std::make_shared<Material>(shader);
  material->SetColor(Color(1.0f, 0.0f, 0.5f));
  const Picture single = Draw(material, false);
  const Picture shared = Draw(material, true);
  EXPECT_EQ(shared.drawCalls, 12) << "no instanced form: one draw per copy";
  EXPECT_EQ(MaxDifference(single.pixels, shared.pixels), 0);
}

}  // namespace
}  // namespace engine::testing
