// The scene as plain data for the peer's Godot project. Godot's world is right-handed and
// ours left-handed, so every position, direction and normal has its z turned round; the
// camera turns with the world, so the picture and each triangle's clockwise front stay as they
// are. Relies on nlohmann::json, the scene's components and the canvas layout.
#include "bench/peer/SceneExport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace engine;

// Used for points and directions alike: (1, 2, 3) goes out as [1, 2, -3]. Sizes and scales must
// not pass through here, or their z would turn negative.
json Vec3(glm::vec3 v) {
  return {v.x, v.y, -v.z};
}
// Drops alpha; use Rgba where the peer needs transparency.
json Rgb(Color c) {
  return {c.r, c.g, c.b};
}
json Rgba(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// Flattens the vertices into plain number lists: vertex i starts at 3 * i in positions and normals
// and at 2 * i in uvs. The indices are copied in their own order and count vertices, not numbers.
json MeshData(const Mesh& mesh) {
  json positions = json::array(), normals = json::array(), uvs = json::array();
  for (const MeshVertex& v : mesh.vertices) {
    for (float f : Vec3(v.position)) positions.push_back(f);
    for (float f : Vec3(v.normal)) normals.push_back(f);
    uvs.push_back(v.uv.x);
    // A v of 0.25 goes out as 0.75.
    uvs.push_back(1.0f - v.uv.y);  // Godot's v runs down the picture
  }
  return {{"positions", positions}, {"normals", normals}, {"uvs", uvs}, {"indices", mesh.indices}};
}

// The world matrix mirrored in z on both sides: Godot's basis columns, then its origin.
json Pose(const Transform& t) {
  // MeshData has already mirrored the vertices, so the right-hand flip undoes that, the matrix
  // then works in our own space, and the left-hand flip mirrors the result. With one flip alone
  // the mirroring would be applied twice or not at all along the chain. A plain move by (1, 2, 3)
  // becomes one by (1, 2, -3).
  glm::mat4 m = t.localToWorldMatrix();
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  m = flip * m * flip;
  json out = json::array();
  // glm indexes by column first. The bottom row is left out, being 0, 0, 0, 1 for an affine
  // matrix, so 12 numbers remain and the origin is the last three.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) out.push_back(m[c][r]);
  return out;
}

json MaterialData(const Material& m) {
  // The blend of the first pass stands for the whole material; one without a shader or without
  // passes counts as not additive.
  const bool additive = m.shader() && !m.shader()->passes.empty() &&
                        m.shader()->passes[0].blend == BlendMode::Additive;
  return {{"color", Rgba(m.color())},
          {"emission", Rgb(m.GetColor("_EmissionColor", Color(0, 0, 0, 1)))},
          {"glow", m.GetFloat("_Glow")},
          {"additive", additive}};
}

// Owns the output folder and remembers what was copied into it. The folder is made on
// construction, because Copy and Save both expect it to exist.
class Writer {
 public:
  explicit Writer(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }

  // A content file copied beside the scene once; its name there.
  std::string Copy(const std::string& resourcePath, const char* extension) {
    // The key is the path without its extension, so a given path must be asked for with the same
    // extension each time.
    auto it = copied_.find(resourcePath);
    if (it != copied_.end()) return it->second;
    const fs::path from = fs::path(Resources::Root()) / (resourcePath + extension);
    std::string name = resourcePath + extension;
    // Folders are flattened into the file name: "UI/Icon" with ".png" becomes "UI_Icon.png".
    for (char& c : name)
      if (c == '/') c = '_';
    // The error code form is used so that the exception can name the source file as well as the
    // reason. Overwriting lets the same folder be exported to again.
    std::error_code ec;
    fs::copy_file(from, dir_ / name, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy " + from.string() + ": " + ec.message());
    return copied_[resourcePath] = name;
  }

  void Save(const json& scene) {
    const fs::path file = dir_ / "scene.json";
    std::ofstream out(file);
    out << scene.dump() << "\n";
    // One check after the write also covers a failed open, since a stream that did not open stays
    // in its failed state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }

 private:
  fs::path dir_;
  std::map<std::string, std::string> copied_;
};

// Reads the rectangle and scale of a finished layout, so Canvas::LayoutAll has to run first. A
// graphic that is neither image nor text goes out with only its rectangle, scale and color, and no
// "kind".
json UiElement(Writer& writer, Graphic& g) {
  const RectTransform* rt = g.rectTransform();
  const UIRect r = rt->screenRect();
  const float scale = rt->screenScale().y;
  json e = {
      {"rect", {r.x, r.y, r.width, r.height}}, {"scale", scale}, {"color", Rgba(g.DrawColor())}};
  if (auto* image = dynamic_cast<Image*>(&g)) {
    e["kind"] = "image";
    // Without a sprite the key is absent rather than empty.
    if (image->sprite) e["sprite"] = writer.Copy(image->sprite->name, ".png");
    e["type"] = image->type == ImageType::Sliced   ? "sliced"
                : image->type == ImageType::Filled ? "filled"
                                                   : "simple";
    // The border is written unscaled, unlike the font size below; the element's "scale" goes with
    // it.
    e["border"] = {image->border.x, image->border.y, image->border.z, image->border.w};
    e["fill"] = image->fillAmount;
    e["preserveAspect"] = image->preserveAspect;
  } else if (auto* text = dynamic_cast<Text*>(&g)) {
    // RichText is tested inside the Text branch, since the outer cast accepts both.
    e["kind"] = dynamic_cast<RichText*>(&g) ? "rich" : "text";
    e["text"] = text->text;
    // Already in screen pixels: size 40 at scale 0.5 goes out as 20.
    e["fontSize"] = text->fontSize * scale;
  }
  return e;
}

}  // namespace

// Gathers everything into one JSON object and writes it last, so a picture or font that cannot be
// copied throws before scene.json is touched.
void ExportPeerScene(Scene& scene, int width, int height, const PeerGlow& glow,
                     const std::string& dir) {
  Writer writer{fs::path(dir)};
  json out = {{"width", width}, {"height", height}};

  // Camera, light and fog are left out when the scene has none, so the reader must cope with
  // missing keys; ambient and glow are written in every case.
  if (Camera* cam = Camera::main(scene))
    out["camera"] = {{"pose", Pose(cam->transform())},
                     {"fov", cam->fieldOfView},
                     {"near", cam->nearClipPlane},
                     {"far", cam->farClipPlane},
                     {"background", Rgb(cam->backgroundColor)}};
  if (Light* light = Light::Find(scene))
    out["light"] = {{"direction", Vec3(light->direction())},
                    {"color", Rgb(light->color)},
                    {"intensity", light->intensity}};
  const RenderSettings& rs = RenderSettings::Instance();
  out["ambient"] = Rgb(rs.ambientLight);
  if (rs.fog)
    out["fog"] = {{"color", Rgb(rs.fogColor)}, {"start", rs.fogStart}, {"end", rs.fogEnd}};
  out["glow"] = {{"enabled", glow.enabled},
                 {"levels", glow.levels},
                 {"threshold", glow.threshold},
                 {"intensity", glow.intensity}};

  json meshes = json::object(), objects = json::array();
  for (MeshRenderer* mr : scene.FindObjectsOfType<MeshRenderer>()) {
    const MeshFilter* mf = mr->GetComponent<MeshFilter>();
    // A renderer without a mesh or a first material is skipped, and further materials of a
    // renderer are not exported.
    if (!mf || !mf->mesh || mr->materials.empty() || !mr->materials[0]) continue;
    // Vertex data is stored once per mesh name and objects refer to it by that name, so different
    // meshes need different names.
    if (!meshes.contains(mf->mesh->name)) meshes[mf->mesh->name] = MeshData(*mf->mesh);
    objects.push_back({{"mesh", mf->mesh->name},
                       {"pose", Pose(mr->transform())},
                       {"material", MaterialData(*mr->materials[0])}});
  }
  out["meshes"] = meshes;
  out["objects"] = objects;

  json particles = json::array();
  // Exports the settings of each system, not its live particles; the count is the system's upper
  // limit.
  for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>())
    particles.push_back({{"position", Vec3(ps->transform().position())},
                         {"count", ps->maxParticles},
                         {"lifetime", ps->startLifetime},
                         {"speed", ps->startSpeed},
                         {"size", ps->startSize},
                         {"radius", ps->shape.radius},
                         {"color", Rgba(ps->startColor)},
                         {"additive", ps->blend == BlendMode::Additive}});
  out["particles"] = particles;

  // Must come before the loop below, which reads the screen rectangles for this width and height.
  Canvas::LayoutAll(scene, width, height);
  json ui = json::array();
  for (Canvas* canvas : Canvas::ActiveCanvases(scene))
    for (const Ref<Graphic>& g : canvas->graphics())
      if (g && g->isActiveAndEnabled()) ui.push_back(UiElement(writer, *g.Get()));
  out["ui"] = ui;
  // Copied even when no text is showing, so the "font" key is present in every export.
  out["font"] = writer.Copy(Font::kDefaultPath, ".otf");
  writer.Save(out);
}

}  // namespace bench
