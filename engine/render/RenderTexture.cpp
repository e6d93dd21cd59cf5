// Render texture sizes, the pool of temporaries and the JSON loader.
// Relies on Graphics for releasing GPU objects; the pool is a documented singleton.
#include "engine/render/RenderTexture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Holds render textures to sizes from 1 to 8192, hands their GPU objects over for release, lends
// out pooled temporaries and builds textures from JSON. A size change here touches no GL object:
// it sets gpuWidth to 0, the mark that the storage must be remade. A temporary goes from
// GetTemporary to its borrower and back through ReleaseTemporary, then waits in the pool until
// TrimTemporaries finds it idle for too long. The pool keeps ownership throughout; borrowers hold
// plain pointers.
struct PoolEntry {
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
  int lastUsedFrame = 0;
};

// The pool of temporaries, one of the engine's documented singletons: effects
// borrow and return textures every frame, so they are kept across frames.
std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}

// Bends a bad size into range where Load would throw: 0 becomes 1, 10000 becomes 8192.
int ClampSize(int v) {
  return std::clamp(v, 1, 8192);
}

}  // namespace

// The full size copies width_ and height_, which works because the header declares those two
// first: members are initialised in declaration order, not in the order of this list.
RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format, int depthBits)
    : width_(ClampSize(width)),
      height_(ClampSize(height)),
      fullWidth_(width_),
      fullHeight_(height_),
      format_(format),
      depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
  ReleaseGpu();
}

void RenderTexture::ReleaseGpu() {
  Graphics::ReleaseLater(GpuObjectKind::Framebuffer, gpuFramebuffer, gpuContext);
  Graphics::ReleaseLater(GpuObjectKind::Texture, gpuColor, gpuContext);
  Graphics::ReleaseLater(GpuObjectKind::Renderbuffer, gpuDepth, gpuContext);
  // Zeroed so that a second call cannot hand over the same names again.
  gpuFramebuffer = gpuColor = gpuDepth = 0;
  gpuWidth = gpuHeight = 0;
}

void RenderTexture::SetDrawSize(int width, int height) {
  width = ClampSize(width);
  height = ClampSize(height);
  // SceneRenderer calls this every frame for a shown target, so an unchanged size must return here
  // or the storage would be remade each time.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  gpuWidth = 0;  // remade on next use
}

// Also ends a smaller draw size set by SetDrawSize, and marks the storage stale even when the size
// is the same.
void RenderTexture::SetSize(int width, int height) {
  fullWidth_ = ClampSize(width);
  fullHeight_ = ClampSize(height);
  width_ = fullWidth_;
  height_ = fullHeight_;
  gpuWidth = 0;  // remade on next use
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, RenderTextureFormat format,
                                           int depthBits) {
  // Clamped before the search because pooled textures report clamped sizes: a request for 0 by 0
  // would never match its own 1 by 1 texture and would add an entry on each call.
  width = ClampSize(width);
  height = ClampSize(height);
  for (PoolEntry& e : Pool()) {
    RenderTexture& t = *e.texture;
    if (!e.inUse && t.width() == width && t.height() == height && t.format() == format &&
        t.depthBits() == depthBits) {
      e.inUse = true;
      e.lastUsedFrame = Time::frameCount();
      return &t;
    }
  }
  PoolEntry e;
  e.texture = std::make_unique<RenderTexture>(width, height, format, depthBits);
  e.texture->name = "Temporary";
  e.inUse = true;
  e.lastUsedFrame = Time::frameCount();
  Pool().push_back(std::move(e));
  // The entry owns the texture through a pointer, so the address handed out stays valid when the
  // vector grows or is compacted.
  return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!texture) return;
  for (PoolEntry& e : Pool())
    if (e.texture.get() == texture) {
      e.inUse = false;
      // Idle time counts from the return, so a long loan does not make the texture due for
      // trimming at once.
      e.lastUsedFrame = Time::frameCount();
      return;
    }
  Log::Error("ReleaseTemporary was given a render texture that is not a temporary");
}

void RenderTexture::TrimTemporaries(int frames) {
  auto& pool = Pool();
  pool.erase(std::remove_if(pool.begin(), pool.end(),
                            [&](const PoolEntry& e) {
                              // With frames at 120, a texture returned in frame 100 survives frame
                              // 220 and goes in frame 221. One still on loan stays whatever its
                              // age, since its borrower holds a plain pointer.
                              return !e.inUse && Time::frameCount() - e.lastUsedFrame > frames;
                            }),
             pool.end());
}

size_t RenderTexture::temporaryCount() {
  return Pool().size();
}

size_t RenderTexture::temporariesInUse() {
  return static_cast<size_t>(
      std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

std::shared_ptr<RenderTexture> RenderTexture::Load(const LoadRequest& request) {
  const nlohmann::json j = ParseContentFile(request.file, request.fileName);
  if (!j.is_object()) throw ContentError(request.fileName, "", "expected object");
  int width = 256, height = 256, depth = 24;
  RenderTextureFormat format = RenderTextureFormat::ARGB32;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "width" || k == "height") {
      if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 8192)
        throw ContentError(request.fileName, k, "expected integer from 1 to 8192");
      (k == "width" ? width : height) = it->get<int>();
    } else if (k == "depth") {
      if (!it->is_number_integer() ||
          (it->get<int>() != 0 && it->get<int>() != 16 && it->get<int>() != 24))
        throw ContentError(request.fileName, k, "expected 0, 16 or 24");
      depth = it->get<int>();
    } else if (k == "format") {
      if (!it->is_string() || !ParseEnum(it->get<std::string>(), format))
        throw ContentError(request.fileName, k,
                           "expected one of " + EnumChoices<RenderTextureFormat>());
    } else if (k == "filter") {
      if (!it->is_string() || (*it != "bilinear" && *it != "nearest"))
        throw ContentError(request.fileName, k, "expected bilinear or nearest");
    } else if (k == "onlyWhenShown") {
      if (!it->is_boolean()) throw ContentError(request.fileName, k, "expected boolean");
    } else {
      throw ContentError(request.fileName, k, "unknown field");
    }
  }
  auto rt = std::make_shared<RenderTexture>(width, height, format, depth);
  rt->name = request.path;
  if (auto f = j.find("filter"); f != j.end()) rt->bilinear = *f == "bilinear";
  rt->onlyWhenShown = j.value("onlyWhenShown", false);
  return rt;
}

}  // namespace engine
