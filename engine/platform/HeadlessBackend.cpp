// The headless backend: a fixed screen size, no events but scripted ones, no pictures.
// Relies on the input layer being fed by the app's script, not by this backend.
#include "engine/platform/Backend.h"

namespace engine {

namespace {
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const BackendOptions& o) : width_(o.width), height_(o.height) {}
  bool PumpEvents(Scene&) override { return true; }
  void Render(Scene&) override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool hasWindow() const override { return false; }

 private:
  int width_, height_;
};
}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const BackendOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
