// Shader: a GLSL program in numbered passes, each with its blend and depth
// state. The file is JSON under content/Shaders/:
//   {"passes": [{"vertex": "Standard.vert", "fragment": "Standard.frag",
//                "blend": "off|alpha|additive|premultiplied", "zwrite": true,
//                "ztest": "lequal|always", "cull": "back|front|off"}],
//    "queue": 2000}
// Sources are files beside the JSON (or "vertexSource"/"fragmentSource" inline),
// written as GLSL 330 core without the #version line, which the renderer adds
// (GLES 3.0 gets its own). Relies on EnumNames for the state words.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/EnumNames.h"

namespace engine {

struct LoadRequest;

enum class BlendMode { Off, Alpha, Additive, Premultiplied };
enum class DepthTest { LessEqual, Always };
enum class CullMode { Back, Front, Off };

template <>
struct EnumNames<BlendMode> {
  static constexpr std::array<std::pair<BlendMode, std::string_view>, 4> names{
      {{BlendMode::Off, "off"},
       {BlendMode::Alpha, "alpha"},
       {BlendMode::Additive, "additive"},
       {BlendMode::Premultiplied, "premultiplied"}}};
};
template <>
struct EnumNames<DepthTest> {
  static constexpr std::array<std::pair<DepthTest, std::string_view>, 2> names{
      {{DepthTest::LessEqual, "lequal"}, {DepthTest::Always, "always"}}};
};
template <>
struct EnumNames<CullMode> {
  static constexpr std::array<std::pair<CullMode, std::string_view>, 3> names{
      {{CullMode::Back, "back"}, {CullMode::Front, "front"}, {CullMode::Off, "off"}}};
};

struct ShaderPass {
  std::string vertexSource;
  std::string fragmentSource;
  BlendMode blend = BlendMode::Off;
  bool zwrite = true;
  DepthTest ztest = DepthTest::LessEqual;
  CullMode cull = CullMode::Back;

  // The renderer's linked program and its uniform locations; 0 until first use.
  mutable uint32_t gpuProgram = 0;
  mutable uint32_t gpuContext = 0;
  mutable bool gpuFailed = false;  // compile errors are logged once, then the pass is skipped
  mutable std::unordered_map<std::string, int> uniformLocations;
  mutable uint64_t gpuFrameStamp = 0;  // which camera's shared uniforms it holds

  // The same pass compiled with INSTANCED defined, made on first instanced draw:
  // its vertex stage reads the model and normal matrices per instance
  // (a_Model, a_NormalMatrix) instead of from uniforms. A pass whose source
  // ignores INSTANCED yields a variant marked failed, and draws one by one.
  bool instanced = false;
  mutable std::shared_ptr<ShaderPass> instancedVariant;
};

class Shader {
 public:
  ~Shader();
  Shader() = default;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  std::string name;
  std::vector<ShaderPass> passes;
  // Draw order: below 2500 opaque (front to back), from 2500 transparent (back to front).
  int queue = 2000;

  // Builds a shader from its JSON; `readSource` returns a named source file's text.
  static std::shared_ptr<Shader> FromJson(
      const nlohmann::json& j, const std::string& fileName,
      const std::function<std::string(const std::string&)>& readSource);
  // The loader for ".json" files under Shaders/.
  static std::shared_ptr<Shader> Load(const LoadRequest& request);
};

}  // namespace engine
