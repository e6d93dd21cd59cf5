// Shader files: pass list, render state words and source files beside the JSON.
// Relies on nlohmann-json, ValueIO-style errors and Graphics for releasing programs.
#include "engine/render/Shader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Builds a Shader from JSON with strict checking, and gives its GPU programs back when it dies.
// Load parses the file and hands FromJson a reader that finds sources beside it; FromJson checks
// the keys, reads each pass with ReadWord for the state words, and derives whatever the file
// leaves out. Bad input ends in a ContentError carrying the file name and the JSON path of the
// field, so no half-filled Shader is returned. Nothing is compiled here: the passes leave with
// text and state only.
template <typename E>
E ReadWord(const nlohmann::json& pass, const char* key, E fallback, const std::string& file,
           const std::string& path) {
  auto it = pass.find(key);
  if (it == pass.end()) return fallback;
  E out = fallback;
  // The string test comes first because get<std::string>() on another type would throw the JSON
  // library's own error, without the field's path.
  if (!it->is_string() || !ParseEnum(it->get<std::string>(), out))
    throw ContentError(file, path + "." + key, "expected one of " + EnumChoices<E>());
  return out;
}

}  // namespace

Shader::~Shader() {
  for (ShaderPass& p : passes) {
    // The context id travels with the program, since a GL program name only has meaning in the
    // context that made it.
    Graphics::ReleaseLater(GpuObjectKind::Program, p.gpuProgram, p.gpuContext);
    // The variant is a plain ShaderPass with no destructor to release its program, so it has to be
    // handed back here too.
    if (const ShaderPass* v = p.instancedVariant.get())
      Graphics::ReleaseLater(GpuObjectKind::Program, v->gpuProgram, v->gpuContext);
  }
}

std::shared_ptr<Shader> Shader::FromJson(
    const nlohmann::json& j, const std::string& fileName,
    const std::function<std::string(const std::string&)>& readSource) {
  if (!j.is_object()) throw ContentError(fileName, "", "expected object");
  auto shader = std::make_shared<Shader>();
  // Unknown keys are errors, so a slip such as "Queue" is reported instead of quietly leaving the
  // default.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "passes" && it.key() != "queue")
      throw ContentError(fileName, it.key(), "unknown field");
  if (auto q = j.find("queue"); q != j.end()) {
    if (!q->is_number_integer()) throw ContentError(fileName, "queue", "expected integer");
    shader->queue = q->get<int>();
  }
  auto passes = j.find("passes");
  if (passes == j.end() || !passes->is_array() || passes->empty())
    throw ContentError(fileName, "passes", "expected a non-empty array of passes");
  bool blends = false;
  for (size_t i = 0; i < passes->size(); ++i) {
    const nlohmann::json& p = (*passes)[i];
    const std::string path = "passes[" + std::to_string(i) + "]";
    if (!p.is_object()) throw ContentError(fileName, path, "expected object");
    ShaderPass pass;
    for (auto it = p.begin(); it != p.end(); ++it) {
      const std::string& k = it.key();
      if (k != "vertex" && k != "fragment" && k != "vertexSource" && k != "fragmentSource" &&
          k != "blend" && k != "zwrite" && k != "ztest" && k != "cull")
        throw ContentError(fileName, path + "." + k, "unknown field");
    }
    // Inline text wins: when inlineKey is present, fileKey is not looked at. Otherwise fileKey is
    // required.
    auto source = [&](const char* fileKey, const char* inlineKey) {
      if (auto it = p.find(inlineKey); it != p.end()) {
        if (!it->is_string())
          throw ContentError(fileName, path + "." + inlineKey, "expected string");
        return it->get<std::string>();
      }
      auto it = p.find(fileKey);
      if (it == p.end() || !it->is_string())
        throw ContentError(fileName, path + "." + fileKey, "expected source file name");
      try {
        return readSource(it->get<std::string>());
      } catch (const std::runtime_error& e) {
        // Rethrown with the field's path, so a missing file is reported against, say,
        // passes[0].vertex.
        throw ContentError(fileName, path + "." + fileKey, e.what());
      }
    };
    pass.vertexSource = source("vertex", "vertexSource");
    pass.fragmentSource = source("fragment", "fragmentSource");
    pass.blend = ReadWord(p, "blend", BlendMode::Off, fileName, path);
    pass.ztest = ReadWord(p, "ztest", DepthTest::LessEqual, fileName, path);
    pass.cull = ReadWord(p, "cull", CullMode::Back, fileName, path);
    if (auto z = p.find("zwrite"); z != p.end()) {
      if (!z->is_boolean()) throw ContentError(fileName, path + ".zwrite", "expected boolean");
      pass.zwrite = z->get<bool>();
    } else {
      // Without the key, depth writes follow the blend word: "off" gives true, "alpha" gives
      // false. Blend must therefore be read before this.
      pass.zwrite = pass.blend == BlendMode::Off;
    }
    // Only the first pass counts here; a blending second pass does not move the shader to the
    // transparent queue.
    blends = blends || (i == 0 && pass.blend != BlendMode::Off);
    shader->passes.push_back(std::move(pass));
  }
  // A queue given in the file is kept even for a blending shader; otherwise 3000 puts it in the
  // transparent range, which starts at 2500.
  if (j.find("queue") == j.end() && blends) shader->queue = 3000;
  return shader;
}

std::shared_ptr<Shader> Shader::Load(const LoadRequest& request) {
  const nlohmann::json j = ParseContentFile(request.file, request.fileName);
  const std::filesystem::path dir = std::filesystem::path(request.file).parent_path();
  // The lambda borrows dir by reference, which holds because FromJson calls it only before
  // returning.
  auto shader = FromJson(j, request.fileName, [&](const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  });
  // FromJson leaves the name empty, as it never sees the resource path.
  shader->name = request.path;
  return shader;
}

}  // namespace engine
