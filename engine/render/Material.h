// Material: a shader plus the values its uniforms take: named colours, floats
// and textures (each with offset and scale, sent as <name>_ST). JSON under
// content/Materials/:
//   {"shader": "Shaders/Standard", "color": [1,1,1,1],
//    "colors": {"_EmissionColor": [0,0,0]}, "floats": {"_Glow": 1},
//    "textures": {"_MainTex": {"texture": "Textures/Leaf", "offset": [0,0], "scale": [1,1]},
//                 "_Preview": {"renderTexture": "RenderTextures/Preview"}},
//    "queue": 3000}
// Relies on Shader, Texture and RenderTexture.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

struct LoadRequest;
class Shader;
class Texture;
class RenderTexture;

struct MaterialTexture {
  std::shared_ptr<Texture> texture;
  std::shared_ptr<RenderTexture> renderTexture;  // wins over texture when both are set
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr);

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  // _Color, white unless set.
  Color color() const { return GetColor("_Color", Color::White()); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  Color GetColor(const std::string& property, Color fallback = Color::White()) const;
  void SetColor(const std::string& property, const Color& c) { colors_[property] = c; }
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  bool HasProperty(const std::string& property) const;

  // _MainTex and its placement.
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  glm::vec2 mainTextureOffset() const { return TextureSlot("_MainTex").offset; }
  void SetMainTextureOffset(glm::vec2 o) { textures_["_MainTex"].offset = o; }
  glm::vec2 mainTextureScale() const { return TextureSlot("_MainTex").scale; }
  void SetMainTextureScale(glm::vec2 s) { textures_["_MainTex"].scale = s; }

  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
  void SetTexture(const std::string& property, std::shared_ptr<RenderTexture> t);
  MaterialTexture TextureSlot(const std::string& property) const;

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, MaterialTexture>& textures() const { return textures_; }

  // The shader's queue unless the material sets its own.
  int renderQueue() const;
  void SetRenderQueue(int queue) { queue_ = queue; }

  // Builds a material from JSON; assets are loaded through Resources.
  static std::shared_ptr<Material> FromJson(const nlohmann::json& j, const std::string& fileName);
  // The loader for ".json" files under Materials/.
  static std::shared_ptr<Material> Load(const LoadRequest& request);

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, MaterialTexture> textures_;
  int queue_ = -1;
};

}  // namespace engine
