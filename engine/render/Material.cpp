// Material properties and the JSON loader.
// Relies on Resources for shaders and textures and MathJson for colours.
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/math/MathJson.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Holds a material's values in maps keyed by uniform name, and builds them from JSON. Load parses
// the file and passes it to FromJson, which needs the shader first and then sends each other key
// to a reader for its type. The readers turn bad values into a ContentError carrying the file and
// a dotted path to the spot, so a material is returned only when every key was accepted. Lookups
// of unset names add no entry; they yield a fallback, null or a default slot.
Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

Color Material::GetColor(const std::string& property, Color fallback) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

// An entry counts even when it holds no texture: SetMainTextureOffset alone creates the _MainTex
// slot, so this is then true while GetTexture still gives null.
bool Material::HasProperty(const std::string& property) const {
  return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

// Also null when the slot holds a render texture; TextureSlot shows both kinds.
std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
  // Reuses an existing slot, so its offset and scale survive the change of texture.
  MaterialTexture& slot = textures_[property];
  slot.texture = std::move(t);
  // The render texture wins when both are set, so a leftover one would hide the new texture.
  slot.renderTexture = nullptr;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<RenderTexture> t) {
  MaterialTexture& slot = textures_[property];
  slot.renderTexture = std::move(t);
  slot.texture = nullptr;
}

// Returns a copy. An unknown name gives offset 0 and scale 1, which leave the texture's placement
// unchanged.
MaterialTexture Material::TextureSlot(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? MaterialTexture{} : it->second;
}

int Material::renderQueue() const {
  // Any negative queue_ means unset, while 0 is a real choice. With a shader queue of 3000, -1
  // gives 3000 and 0 gives 0; without a shader, -1 gives 2000.
  if (queue_ >= 0) return queue_;
  return shader_ ? shader_->queue : 2000;
}

namespace {

Color ReadColor(const nlohmann::json& j, const std::string& file, const std::string& path) {
  try {
    return ColorFromJson(j);
  } catch (const MathJsonError& e) {
    throw ContentError(file, path, e.what());
  }
}

glm::vec2 ReadVec2(const nlohmann::json& j, const std::string& file, const std::string& path) {
  // The order matters: the size must be known to be 2 before j[0] and j[1] are read, as indexing a
  // const array past its end is undefined.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw ContentError(file, path, "expected array of 2 numbers");
  try {
    return {FloatFromJson(j[0]), FloatFromJson(j[1])};
  } catch (const MathJsonError& e) {
    throw ContentError(file, path, e.what());
  }
}

template <typename T>
std::shared_ptr<T> ReadAsset(const nlohmann::json& j, const std::string& file,
                             const std::string& path) {
  if (!j.is_string()) throw ContentError(file, path, "expected resource path");
  auto asset = Resources::TryLoad<T>(j.get<std::string>());
  // A missing asset stops the load here, so FromJson never returns a material with a null shader.
  if (!asset) throw ContentError(file, path, "resource not found: " + j.get<std::string>());
  return asset;
}

MaterialTexture ReadTexture(const nlohmann::json& j, const std::string& file,
                            const std::string& path) {
  MaterialTexture slot;
  // The short form, a bare path, keeps the default offset and scale.
  if (j.is_string()) {
    slot.texture = ReadAsset<Texture>(j, file, path);
    return slot;
  }
  if (!j.is_object()) throw ContentError(file, path, "expected texture path or object");
  // No key is required here: an empty object gives a slot without a texture, and both kinds of
  // texture may be given together.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string p = path + "." + it.key();
    if (it.key() == "texture")
      slot.texture = ReadAsset<Texture>(*it, file, p);
    else if (it.key() == "renderTexture")
      slot.renderTexture = ReadAsset<RenderTexture>(*it, file, p);
    else if (it.key() == "offset")
      slot.offset = ReadVec2(*it, file, p);
    else if (it.key() == "scale")
      slot.scale = ReadVec2(*it, file, p);
    else
      throw ContentError(file, p, "unknown field");
  }
  return slot;
}

template <typename F>
void ForEachMember(const nlohmann::json& j, const std::string& file, const std::string& path,
                   F&& f) {
  if (!j.is_object()) throw ContentError(file, path, "expected object");
  // Extends the path by the member's name, so a bad "_Glow" under "floats" is reported at
  // "floats._Glow".
  for (auto it = j.begin(); it != j.end(); ++it) f(it.key(), *it, path + "." + it.key());
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "expected object");
  auto m = std::make_shared<Material>();
  auto shader = j.find("shader");
  if (shader == j.end()) throw ContentError(file, "shader", "expected shader resource path");
  m->shader_ = ReadAsset<Shader>(*shader, file, "shader");
  // The library keeps object keys sorted, not in file order. "color" therefore comes before
  // "colors" and "mainTexture" before "textures", so a _Color or _MainTex in the longer form
  // replaces the short one.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "shader") continue;
    if (k == "color") {
      m->colors_["_Color"] = ReadColor(*it, file, k);
    } else if (k == "mainTexture") {
      m->textures_["_MainTex"] = ReadTexture(*it, file, k);
    } else if (k == "colors") {
      ForEachMember(*it, file, k,
                    [&](const std::string& name, const nlohmann::json& v, const std::string& p) {
                      m->colors_[name] = ReadColor(v, file, p);
                    });
    } else if (k == "floats") {
      ForEachMember(*it, file, k,
                    [&](const std::string& name, const nlohmann::json& v, const std::string& p) {
                      if (!v.is_number()) throw ContentError(file, p, "expected number");
                      try {
                        m->floats_[name] = FloatFromJson(v);
                      } catch (const MathJsonError& e) {
                        throw ContentError(file, p, e.what());
                      }
                    });
    } else if (k == "textures") {
      ForEachMember(*it, file, k,
                    [&](const std::string& name, const nlohmann::json& v, const std::string& p) {
                      // Replaces the whole slot: an offset given under "mainTexture" is lost if
                      // "_MainTex" here leaves it out.
                      m->textures_[name] = ReadTexture(v, file, p);
                    });
    } else if (k == "queue") {
      // Negative numbers are refused because renderQueue reads them as unset. A value written as
      // 3000.0 is refused too, as it parses as a float.
      if (!it->is_number_integer() || it->get<int>() < 0)
        throw ContentError(file, k, "expected non-negative integer");
      m->queue_ = it->get<int>();
    } else {
      throw ContentError(file, k, "unknown field");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::Load(const LoadRequest& request) {
  auto m = FromJson(ParseContentFile(request.file, request.fileName), request.fileName);
  // The name is the resource path, while errors quote the file name.
  m->name = request.path;
  return m;
}

}  // namespace engine
