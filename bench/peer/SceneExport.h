// Writes a built scene out as plain data for the Godot project beside this file: meshes,
// objects, camera, light, fog, particles, glow and the laid-out UI, with the pictures and the
// font it uses copied next to it. Relies on the engine's scene, render and UI components.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace bench {

// The bloom the exported scene is drawn with, if any.
struct PeerGlow {
  bool enabled = false;
  int levels = 0;
  float threshold = 0.0f;
  float intensity = 0.0f;
};

// Writes `dir`/scene.json and the files it names; the UI is laid out for a screen of
// `width` x `height` pixels. Throws std::runtime_error naming the file it could not write.
void ExportPeerScene(engine::Scene& scene, int width, int height, const PeerGlow& glow,
                     const std::string& dir);

}  // namespace bench
