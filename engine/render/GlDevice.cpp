// The GL implementation of the device: uploads, render state, draws and read-back.
// Relies on libepoxy (desktop GL 3.3 core or GLES 3.0) and a current context.
#include "engine/render/GlDevice.h"

#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace engine {

namespace {

// Plain static counter with pre-increment: the first device gets id 1, the next 2. There is no
// locking, so devices are to be created from one thread at a time.
uint32_t NextDeviceId() {
  static uint32_t next = 0;
  return ++next;
}

// Stamps for "these frame uniforms are loaded", unique across devices, since
// shader passes are shared assets that outlive any one device.
uint64_t NextFrameStamp() {
  // Shared by BeginFrame and SetFrameUniforms. A per-device counter could give two devices the
  // same number, and a pass stamped by one would then look loaded to the other.
  static uint64_t next = 0;
  return ++next;
}

// The three arguments glTexImage2D needs for a colour attachment. They must be a combination GLES
// 3.0 accepts too, which is stricter than desktop GL about pairing internal format with format and
// type.
struct GlFormat {
  GLint internal;
  GLenum format, type;
};

GlFormat FormatOf(RenderTextureFormat f) {
  switch (f) {
    case RenderTextureFormat::ARGBHalf:
      return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case RenderTextureFormat::RGB565:
      return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case RenderTextureFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case RenderTextureFormat::ARGB32:
      break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// The mesh vertex layout, on the bound vertex array from the bound buffer.
void MeshAttributes() {
  const GLsizei stride = sizeof(MeshVertex);
  auto attrib = [&](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(MeshVertex, position));
  attrib(1, 3, offsetof(MeshVertex, normal));
  attrib(2, 2, offsetof(MeshVertex, uv));
  attrib(3, 4, offsetof(MeshVertex, color));
}

// The strict comparison means a string equal to the suffix does not match, so stripping the suffix
// in ApplyMaterial leaves at least one character of slot name.
bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// Needs a current GL context, since it creates objects and sets state right away. The 1x1 screen
// is a placeholder that BeginFrame resizes to the real frame.
GlDevice::GlDevice(std::string programCacheDir)
    : id_(NextDeviceId()), programCache_(std::move(programCacheDir)) {
  screen_ = std::make_unique<RenderTexture>(1, 1, RenderTextureFormat::ARGB32, 24);
  screen_->name = "Screen";
  // Bound by ApplyMaterial for a sampler whose slot is empty. White leaves a colour unchanged when
  // the shader multiplies by it.
  white_ = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  white_->name = "White";
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  const GLsizei stride = sizeof(DynamicVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
  // Dynamic vertices carry no normal, so array 1 stays disabled in this vertex array and the
  // shader reads this constant. It points towards -z, against the view direction of an unrotated
  // camera.
  glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
  glBindVertexArray(0);
  // Left-handed axes: faces seen clockwise are the front.
  glFrontFace(GL_CW);
  // GL's default alignment of 4 pads rows whose byte length is not a multiple of 4. With 1, rows
  // are read and written tightly packed, as the pixel vectors store them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
  // Objects of the assets this device owns go now; shared assets keep handles
  // that the context id marks as stale, and the context takes them with it.
  screen_.reset();
  white_.reset();
  // Runs after the two resets, so handles they queue through ReleaseLater are deleted here and not
  // left for a BeginFrame that will not come.
  FlushGarbage();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  // Another device may have been registered since; it stays in place because the pointer is
  // cleared only when it still names this one.
  if (Graphics::device() == this) Graphics::SetDevice(nullptr);
}

// Makes no GL call: the handle waits in garbage_ until BeginFrame or the destructor flushes it.
// The kind must be right, because GL numbers each kind of object separately and texture 5 and
// buffer 5 can both exist.
void GlDevice::ReleaseLater(GpuObjectKind kind, uint32_t handle) {
  garbage_.emplace_back(kind, handle);
}

void GlDevice::FlushGarbage() {
  for (auto [kind, h] : garbage_) {
    switch (kind) {
      case GpuObjectKind::Texture:
        glDeleteTextures(1, &h);
        break;
      case GpuObjectKind::Buffer:
        glDeleteBuffers(1, &h);
        break;
      case GpuObjectKind::VertexArray:
        glDeleteVertexArrays(1, &h);
        break;
      case GpuObjectKind::Framebuffer:
        glDeleteFramebuffers(1, &h);
        break;
      case GpuObjectKind::Renderbuffer:
        glDeleteRenderbuffers(1, &h);
        break;
      case GpuObjectKind::Program:
        glDeleteProgram(h);
        break;
    }
  }
  garbage_.clear();
}

// Call once before the frame's draws. Deleting first and forgetting state last matters: GL may
// hand a deleted name out again, and a cached program number could then match a different program.
void GlDevice::BeginFrame(int width, int height) {
  FlushGarbage();
  if (screen_->width() != width || screen_->height() != height) screen_->SetSize(width, height);
  drawCalls_ = 0;
  // A new stamp makes each program reload its frame uniforms on first use, even if
  // SetFrameUniforms is not called this frame.
  frameStamp_ = NextFrameStamp();
  ForgetState();  // others (the UI, tests) may have touched GL between frames
}

// Copies the off-screen image to the window's framebuffer 0, stretching it with nearest sampling
// if the sizes differ. Afterwards no target is set, so SetTarget must come before the next draw
// meant for a render texture or the screen image.
void GlDevice::Present(int drawableWidth, int drawableHeight) {
  EnsureTarget(*screen_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->gpuFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test also clips blits, and a camera with a partial viewport may have left it on.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, screen_->width(), screen_->height(), 0, 0, drawableWidth, drawableHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_ = nullptr;
}

// Returns the texture's GL name and leaves it bound on the active texture unit; ApplyMaterial
// relies on that binding and ignores the result. Pixels are uploaded again only when version() has
// moved on, so a change to the pixels must also change the version.
uint32_t GlDevice::TextureHandle(const Texture& t) {
  // A name made in another device's context means nothing here. It is dropped without a delete,
  // which could otherwise hit an unrelated texture of this context.
  if (t.gpuContext != id_) {
    t.gpuHandle = 0;
    t.gpuVersion = 0;
    t.gpuSampler = -1;
    t.gpuContext = id_;
  }
  if (!t.gpuHandle) glGenTextures(1, &t.gpuHandle);
  glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
  if (t.gpuVersion != t.version()) {
    // Texture rows run top first; GL's run bottom first, where uv (0, 0) is.
    const size_t row = static_cast<size_t>(t.width()) * 4;
    std::vector<uint8_t> flipped(t.pixels().size());
    for (int y = 0; y < t.height(); ++y)
      std::memcpy(&flipped[static_cast<size_t>(t.height() - 1 - y) * row],
                  &t.pixels()[static_cast<size_t>(y) * row], row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    t.gpuVersion = t.version();
    // -1 matches no packed sampler value, so the parameters below are set after an upload. A new
    // texture needs this: GL's default minifying filter expects mipmaps, and only level 0 is
    // uploaded.
    t.gpuSampler = -1;
  }
  // Sampling state changes rarely; it is set again only when it does.
  const int sampler =
      (t.filter == TextureFilter::Nearest ? 1 : 0) | (static_cast<int>(t.wrap) << 1);
  if (t.gpuSampler != sampler) {
    const GLint filter = t.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // The two tests differ on purpose: a wrap mode that is neither Clamp nor Repeat repeats across
    // u and clamps along v.
    const GLint wrapU = t.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const GLint wrapV = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapU);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapV);
    t.gpuSampler = sampler;
  }
  return t.gpuHandle;
}

// Creates or resizes the GL side of a render texture, lazily, on first use as a target or a
// source. A resize throws the old objects away with their contents, so the new image is undefined
// until it is cleared or drawn. Binds the new texture on the active unit.
bool GlDevice::EnsureTarget(const RenderTexture& rt, bool logIncomplete) {
  if (rt.gpuContext != id_) {
    // As with textures, handles from another context are forgotten, not deleted, and the zero
    // sizes lead to a fresh build below.
    rt.gpuFramebuffer = rt.gpuColor = rt.gpuDepth = 0;
    rt.gpuWidth = rt.gpuHeight = 0;
    rt.gpuContext = id_;
  }
  if (rt.gpuFramebuffer && rt.gpuWidth == rt.width() && rt.gpuHeight == rt.height()) return true;
  if (rt.gpuFramebuffer) {
    glDeleteFramebuffers(1, &rt.gpuFramebuffer);
    glDeleteTextures(1, &rt.gpuColor);
    if (rt.gpuDepth) glDeleteRenderbuffers(1, &rt.gpuDepth);
    rt.gpuFramebuffer = rt.gpuColor = rt.gpuDepth = 0;
  }
  const GlFormat f = FormatOf(rt.format());
  glGenTextures(1, &rt.gpuColor);
  glBindTexture(GL_TEXTURE_2D, rt.gpuColor);
  // Null data reserves storage without filling it.
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, rt.width(), rt.height(), 0, f.format, f.type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, rt.bilinear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, rt.bilinear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &rt.gpuFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuColor, 0);
  // Depth lives in a renderbuffer, which can be tested against but not sampled by a shader. A
  // request of 24 bits gets 24, one of 16 or fewer gets 16.
  if (rt.depthBits() > 0) {
    glGenRenderbuffers(1, &rt.gpuDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          rt.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          rt.width(), rt.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepth);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete && logIncomplete)
    Log::Errorf("Render texture {} ({}x{}) is not complete on this GPU", rt.name, rt.width(),
                rt.height());
  rt.gpuWidth = rt.width();
  rt.gpuHeight = rt.height();
  // Building the target changed the framebuffer binding, possibly in the middle of a camera's
  // draws when a material samples this texture. Putting the current target back keeps the next
  // draw going where the caller expects.
  glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->gpuFramebuffer : 0);
  return complete;
}

// Like TextureHandle, leaves the texture bound on the active unit. The bind is repeated because
// EnsureTarget binds it only when it has to build the target.
uint32_t GlDevice::ColorHandle(const RenderTexture& rt) {
  EnsureTarget(rt);
  glBindTexture(GL_TEXTURE_2D, rt.gpuColor);
  return rt.gpuColor;
}

// Uploads the mesh when its version has changed. The buffer names survive a new upload, so the
// instanced vertex array, which refers to the same names, stays valid without being rebuilt.
void GlDevice::EnsureMesh(const Mesh& mesh) {
  if (mesh.gpuContext != id_) {
    mesh.gpuVao = mesh.gpuVbo = mesh.gpuIbo = mesh.gpuInstancedVao = 0;
    mesh.gpuVersion = 0;
    mesh.gpuContext = id_;
  }
  if (mesh.gpuVao && mesh.gpuVersion == mesh.version()) return;
  if (!mesh.gpuVao) {
    glGenVertexArrays(1, &mesh.gpuVao);
    glGenBuffers(1, &mesh.gpuVbo);
    glGenBuffers(1, &mesh.gpuIbo);
  }
  glBindVertexArray(mesh.gpuVao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is recorded in the bound vertex array, so this must come after
  // glBindVertexArray and before it is unbound. The vertex buffer is recorded by the attribute
  // pointers instead.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  MeshAttributes();
  glBindVertexArray(0);
  mesh.gpuVersion = mesh.version();
}

// Null means the off-screen screen image, not the window. The viewport is in pixels from the
// bottom left.
void GlDevice::SetTarget(RenderTexture* target, glm::ivec4 viewport) {
  RenderTexture& rt = target ? *target : *screen_;
  EnsureTarget(rt);  // may bind a new texture, so the material's bindings are not kept
  cache_.material = nullptr;
  target_ = &rt;
  glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  // The viewport alone does not limit glClear, so a camera with a partial rect also gets a
  // scissor. Without it, its clear would wipe the neighbouring views.
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  const bool whole = viewport == glm::ivec4(0, 0, rt.width(), rt.height());
  if (whole)
    glDisable(GL_SCISSOR_TEST);
  else
    glEnable(GL_SCISSOR_TEST);
}

void GlDevice::Clear(bool color, bool depth, const Color& c) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    // glClear obeys the write masks, so they are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    // The depth mask may now differ from what the last pass set. -1 matches neither 0 nor 1, so
    // the next ApplyState sets it again.
    cache_.zwrite = -1;
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  if (target_) ++target_->drawCount;
}

// Only stores the values; UseProgram loads them into each program when it is next used. Call it
// before the draws that depend on them.
void GlDevice::SetFrameUniforms(const FrameUniforms& u) {
  frame_ = u;
  frameStamp_ = NextFrameStamp();
  cache_.material = nullptr;
}

bool GlDevice::UseProgram(const Shader& shader, size_t pass) {
  if (pass >= shader.passes.size()) return false;
  return UseProgram(shader.passes[pass], shader.name);
}

// Builds the pass's instanced twin on first use and keeps it on the pass, with a program of its
// own. Returns null when that program cannot be made. Fields are copied one by one, so a new
// ShaderPass field that affects drawing has to be added here.
const ShaderPass* GlDevice::InstancedPass(const ShaderPass& pass, const std::string& shaderName) {
  if (!pass.instancedVariant) {
    auto v = std::make_shared<ShaderPass>();
    v->vertexSource = pass.vertexSource;
    v->fragmentSource = pass.fragmentSource;
    v->blend = pass.blend;
    v->zwrite = pass.zwrite;
    v->ztest = pass.ztest;
    v->cull = pass.cull;
    v->instanced = true;
    pass.instancedVariant = std::move(v);
  }
  const ShaderPass& v = *pass.instancedVariant;
  return GlProgram::Ensure(v, id_, shaderName, &programCache_) ? &v : nullptr;
}

bool GlDevice::UseProgram(const ShaderPass& p, const std::string& shaderName) {
  if (!GlProgram::Ensure(p, id_, shaderName, &programCache_)) return false;
  if (cache_.program != p.gpuProgram) {
    glUseProgram(p.gpuProgram);
    cache_.program = p.gpuProgram;
    // Uniform values and sampler units belong to the program, so the material has to be applied
    // again after a switch.
    cache_.material = nullptr;
  }
  // A program keeps its uniforms while others are in use, so one load per stamp is enough however
  // often draws switch back to it. The load must follow glUseProgram, as glUniform calls write to
  // the current program.
  if (p.gpuFrameStamp != frameStamp_) {
    p.gpuFrameStamp = frameStamp_;
    auto mat4 = [&](const char* name, const glm::mat4& m) {
      const int loc = GlProgram::Location(p, name);
      // A location below 0 means the shader does not use that uniform, which is normal.
      if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    };
    auto vec3 = [&](const char* name, const glm::vec3& v) {
      const int loc = GlProgram::Location(p, name);
      if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
    };
    mat4("u_View", frame_.view);
    mat4("u_Projection", frame_.projection);
    mat4("u_ViewProjection", frame_.projection * frame_.view);
    vec3("u_CameraPosition", frame_.cameraPosition);
    vec3("u_LightDirection", frame_.lightDirection);
    vec3("u_LightColor", frame_.lightColor);
    vec3("u_Ambient", frame_.ambient);
    vec3("u_FogColor", frame_.fogColor);
    vec3("u_FogParams", frame_.fogParams);
    const int t = GlProgram::Location(p, "u_Time");
    if (t >= 0) glUniform1f(t, frame_.time);
  }
  return true;
}

// Compares four values with the cache and sets all of them if one differs. Code that changes this
// GL state elsewhere must set the matching cache entry to -1, as Clear and Blit do.
void GlDevice::ApplyState(const ShaderPass& pass) {
  const int blend = static_cast<int>(pass.blend), zwrite = pass.zwrite ? 1 : 0,
            ztest = static_cast<int>(pass.ztest), cull = static_cast<int>(pass.cull);
  if (blend == cache_.blend && zwrite == cache_.zwrite && ztest == cache_.ztest &&
      cull == cache_.cull)
    return;
  cache_.blend = blend, cache_.zwrite = zwrite, cache_.ztest = ztest, cache_.cull = cull;
  switch (pass.blend) {
    case BlendMode::Off:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target's alpha stays a true coverage. Drawing alpha
      // 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.25
      // + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds light but leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
  glDepthMask(pass.zwrite ? GL_TRUE : GL_FALSE);
  // GL writes no depth while the depth test is disabled, so a pass that ignores depth but still
  // writes it must keep the test on with GL_ALWAYS.
  if (pass.ztest == DepthTest::Always && !pass.zwrite) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(pass.ztest == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
  }
  if (pass.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(pass.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

// Goes by the uniforms the program has, not by the properties the material has, so unused
// properties cost nothing and unset ones get defaults. The program must already be in use.
// Samplers take texture units from 0 upwards in the order listed.
void GlDevice::ApplyMaterial(const ShaderPass& pass, const Material& material) {
  int unit = 0;
  for (const GlUniform& u : GlProgram::MaterialUniforms(pass)) {
    switch (u.type) {
      case GL_FLOAT_VEC4: {
        // The slot's name is what precedes the suffix: "_MainTex_ST" reads the tiling and offset
        // of "_MainTex".
        if (EndsWith(u.name, "_ST")) {
          const MaterialTexture s = material.TextureSlot(u.name.substr(0, u.name.size() - 3));
          glUniform4f(u.location, s.scale.x, s.scale.y, s.offset.x, s.offset.y);
        } else if (EndsWith(u.name, "_TexelSize")) {
          const MaterialTexture s = material.TextureSlot(u.name.substr(0, u.name.size() - 10));
          // Holds 1 / width, 1 / height, width, height: a 256x128 texture gives 1/256, 1/128, 256,
          // 128. An empty slot counts as 1x1, the size of the white texture bound in its place,
          // which also avoids a division by zero.
          glm::vec2 size(1.0f);
          if (s.renderTexture)
            size = {s.renderTexture->width(), s.renderTexture->height()};
          else if (s.texture)
            size = {s.texture->width(), s.texture->height()};
          glUniform4f(u.location, 1.0f / size.x, 1.0f / size.y, size.x, size.y);
        } else {
          // An unset "_Color" is white, so it leaves a tinted shader's result unchanged; other
          // unset colours are zero in all four channels.
          const Color c =
              material.GetColor(u.name, u.name == "_Color" ? Color::White() : Color::Clear());
          glUniform4f(u.location, c.r, c.g, c.b, c.a);
        }
        break;
      }
      case GL_FLOAT_VEC3: {
        const Color c = material.GetColor(u.name, Color::Clear());
        glUniform3f(u.location, c.r, c.g, c.b);
        break;
      }
      case GL_FLOAT:
        glUniform1f(u.location, material.GetFloat(u.name, 0.0f));
        break;
      case GL_SAMPLER_2D: {
        const MaterialTexture s = material.TextureSlot(u.name);
        // The unit is chosen before the handle calls, since both bind to whichever unit is active.
        glActiveTexture(GL_TEXTURE0 + unit);
        if (s.renderTexture)
          ColorHandle(*s.renderTexture);
        else
          TextureHandle(s.texture ? *s.texture : *white_);
        glUniform1i(u.location, unit);
        ++unit;
        break;
      }
      default:
        break;
    }
  }
  // Texture uploads and target builds elsewhere bind on the active unit, so unit 0 is restored as
  // the known one.
  glActiveTexture(GL_TEXTURE0);
}

// Returns false, with nothing drawn or counted, for a missing or empty submesh, a missing pass or
// a program that cannot be used.
bool GlDevice::DrawMesh(const Mesh& mesh, size_t subMesh, const Material& material,
                        const Shader& shader, size_t pass, const glm::mat4& model) {
  if (subMesh >= mesh.subMeshes.size() || mesh.subMeshes[subMesh].indexCount == 0) return false;
  if (!UseProgram(shader, pass)) return false;
  const ShaderPass& p = shader.passes[pass];
  EnsureMesh(mesh);
  ApplyState(p);
  // Neighbouring draws with one material skip the uniform and texture work; DrawOrder's grouping
  // by material is what makes such neighbours common.
  if (cache_.material != &material) {
    ApplyMaterial(p, material);
    cache_.material = &material;
  }
  const int m = GlProgram::Location(p, "u_Model");
  if (m >= 0) glUniformMatrix4fv(m, 1, GL_FALSE, glm::value_ptr(model));
  const int n = GlProgram::Location(p, "u_NormalMatrix");
  if (n >= 0) {
    // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by 2
    // along x scales the normal's x by 0.5.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(n, 1, GL_FALSE, glm::value_ptr(nm));
  }
  glBindVertexArray(mesh.gpuVao);
  const SubMesh& sm = mesh.subMeshes[subMesh];
  // The last argument is a byte offset into the index buffer: firstIndex 36 becomes 144.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)));
  ++drawCalls_;
  if (target_) ++target_->drawCount;
  return true;
}

// Loads the matrices that later DrawMeshInstanced calls take ranges from; call it first. An empty
// list sets the count to 0, so those calls then return false. The capacity only grows.
void GlDevice::SetInstances(const std::vector<MeshInstance>& instances) {
  instanceCount_ = instances.size();
  if (instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = instances.size() * sizeof(MeshInstance);
  instanceCapacity_ = std::max(bytes, instanceCapacity_);
  // Fresh storage every time, so no draw still reading the last matrices holds this one up.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Draws instances first to first + count - 1 of the last SetInstances list in one call. Returns
// false if the range runs past that list or the instanced program is not available, so the caller
// can tell that nothing was drawn.
bool GlDevice::DrawMeshInstanced(const Mesh& mesh, size_t subMesh, const Material& material,
                                 const Shader& shader, size_t pass, size_t first, size_t count) {
  if (count == 0 || first + count > instanceCount_ || pass >= shader.passes.size()) return false;
  if (subMesh >= mesh.subMeshes.size() || mesh.subMeshes[subMesh].indexCount == 0) return false;
  const ShaderPass* p = InstancedPass(shader.passes[pass], shader.name);
  if (!p || !UseProgram(*p, shader.name)) return false;
  EnsureMesh(mesh);
  constexpr GLuint kModel = GlProgram::kModelAttribute, kNormal = GlProgram::kNormalMatrixAttribute;
  if (!mesh.gpuInstancedVao) {
    glGenVertexArrays(1, &mesh.gpuInstancedVao);
    glBindVertexArray(mesh.gpuInstancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo);
    MeshAttributes();
    // One run of locations covers the model matrix's four columns and the normal matrix's three,
    // which relies on the two sets being adjacent. Divisor 1 advances them once per instance
    // instead of once per vertex.
    for (GLuint loc = kModel; loc < kNormal + 3; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
  glBindVertexArray(mesh.gpuInstancedVao);
  // GLES 3.0 has no base instance, so the matrices' attributes start at `first` instead.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(MeshInstance);
  // Byte offset of the first instance: with first = 2 the pointers start two whole MeshInstance
  // records in. The pointers are therefore set on each draw, while the enables and divisors above
  // are kept in the vertex array.
  const size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(
        kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormal + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, normalMatrix) +
                                                  c * sizeof(glm::vec3)));
  ApplyState(*p);
  if (cache_.material != &material) {
    ApplyMaterial(*p, material);
    cache_.material = &material;
  }
  const SubMesh& sm = mesh.subMeshes[subMesh];
  glDrawElementsInstanced(
      GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)),
      static_cast<GLsizei>(count));
  glBindVertexArray(0);
  ++drawCalls_;
  if (target_) ++target_->drawCount;
  return true;
}

// Leaves dynamicVao_ bound for the caller's draw. Storage at least doubles when it is too small:
// with 1000 bytes held, a need of 1200 allocates 2000 and a need of 5000 allocates 5000.
void GlDevice::UploadDynamic(const DynamicVertex* vertices, size_t count) {
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  const size_t bytes = count * sizeof(DynamicVertex);
  if (bytes > dynamicCapacity_) {
    dynamicCapacity_ = std::max(bytes, dynamicCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

// Draws loose triangles, three vertices each, with an identity model matrix, so positions must
// already be in world space for a shader that applies u_Model as usual.
void GlDevice::DrawDynamic(const std::vector<DynamicVertex>& triangles, const Material& material,
                           const Shader& shader, size_t pass) {
  if (triangles.empty() || !UseProgram(shader, pass)) return;
  const ShaderPass& p = shader.passes[pass];
  ApplyState(p);
  ApplyMaterial(p, material);
  cache_.material = nullptr;  // may be a temporary
  const int m = GlProgram::Location(p, "u_Model");
  if (m >= 0) glUniformMatrix4fv(m, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
  UploadDynamic(triangles.data(), triangles.size());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  if (target_) ++target_->drawCount;
}

// Draws the batches in list order onto the whole screen image, so later ones land on top. The
// list's own screen size, when set, is the one the shader gets, which lets the UI be laid out in
// units other than pixels.
void GlDevice::DrawUI(const UIDrawList& list, const Shader& shader) {
  if (list.batches.empty()) return;
  SetTarget(nullptr, {0, 0, screen_->width(), screen_->height()});
  const glm::vec2 size(list.screenWidth > 0 ? list.screenWidth : screen_->width(),
                       list.screenHeight > 0 ? list.screenHeight : screen_->height());
  // Every batch's triangles go up in one upload; each batch is then a range of it.
  uiVertices_.clear();
  for (const UIDrawBatch& b : list.batches)
    for (const UIVertex& v : b.vertices)
      uiVertices_.push_back({glm::vec3(v.position, 0.0f), v.uv, v.color});
  if (uiVertices_.empty() || !UseProgram(shader, 0)) return;
  const ShaderPass& p = shader.passes[0];
  const int s = GlProgram::Location(p, "u_ScreenSize");
  if (s >= 0) glUniform2f(s, size.x, size.y);
  const int m = GlProgram::Location(p, "u_Model");
  if (m >= 0) glUniformMatrix4fv(m, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
  ApplyState(p);
  UploadDynamic(uiVertices_.data(), uiVertices_.size());
  Material mat;
  // Start of the current batch in the shared upload: batches of 6 and 12 vertices are drawn from 0
  // and 6. Empty batches added nothing to it, so skipping them keeps the count right.
  size_t first = 0;
  for (const UIDrawBatch& b : list.batches) {
    if (b.vertices.empty()) continue;
    // The UI's textures are owned by the UI; the material only points at them for this draw.
    if (b.renderTexture)
      mat.SetTexture("_MainTex",
                     std::shared_ptr<RenderTexture>(std::shared_ptr<RenderTexture>(),
                                                    const_cast<RenderTexture*>(b.renderTexture)));
    else if (b.texture)
      mat.SetTexture("_MainTex", std::shared_ptr<Texture>(std::shared_ptr<Texture>(),
                                                          const_cast<Texture*>(b.texture)));
    else
      mat.SetTexture("_MainTex", std::shared_ptr<Texture>());
    ApplyMaterial(p, mat);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(b.vertices.size()));
    first += b.vertices.size();
    ++drawCalls_;
    // target_ is not null here, because SetTarget above set it to the screen.
    ++target_->drawCount;
  }
  cache_.material = nullptr;  // the material was a temporary
  glBindVertexArray(0);
}

// Draws src over dst, or over the screen image when dst is null, through the material's shader or
// else the plain blit shader. rect limits where the image is placed, scissor limits which pixels
// of it change. With a null src the material's own "_MainTex" is used.
void GlDevice::Blit(const RenderTexture* src, RenderTexture* dst, const Material* material,
                    int pass, const glm::ivec4* rect, const glm::ivec4* scissor) {
  RenderTexture& out = dst ? *dst : *screen_;
  const Shader* shader =
      material && material->shader() ? material->shader().get() : blitShader_.get();
  if (!shader) return;
  const glm::ivec4 viewport = rect ? *rect : glm::ivec4(0, 0, out.width(), out.height());
  SetTarget(&out, viewport);
  if (scissor) {
    glScissor(scissor->x, scissor->y, scissor->z, scissor->w);
    glEnable(GL_SCISSOR_TEST);
  }
  if (!UseProgram(*shader, static_cast<size_t>(std::max(pass, 0)))) return;
  const ShaderPass& p = shader->passes[static_cast<size_t>(std::max(pass, 0))];
  ApplyState(p);
  // Overrides the pass's own depth and cull settings, since a full-screen copy must cover its area
  // whatever the depth buffer or winding. With the test off no depth is written either. The -1
  // entries make the next ApplyState restore both.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  cache_.ztest = cache_.cull = -1;
  // Works on a copy, so the caller's material keeps its own texture, offset and scale.
  Material copy = material ? *material : Material();
  if (src)
    copy.SetTexture("_MainTex", std::shared_ptr<RenderTexture>(std::shared_ptr<RenderTexture>(),
                                                               const_cast<RenderTexture*>(src)));
  copy.SetMainTextureOffset({0, 0});
  copy.SetMainTextureScale({1, 1});
  ApplyMaterial(p, copy);
  cache_.material = nullptr;
  // The vertex array has no attributes, so the vertex shader must work out the three corners from
  // gl_VertexID. Core GL still requires some vertex array to be bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Later draws into this target expect the viewport's own scissor.
  if (scissor) SetTarget(&out, viewport);
  ++drawCalls_;
  ++out.drawCount;
}

// Returns RGBA bytes with the top row first, the order Texture keeps its pixels in. It waits for
// the GPU to finish drawing into the target, so it is costly within a frame.
std::vector<uint8_t> GlDevice::ReadPixels(const RenderTexture& rt) {
  EnsureTarget(rt);
  const int w = rt.width(), h = rt.height();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, rt.gpuFramebuffer);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_ ? target_->gpuFramebuffer : 0);
  std::vector<uint8_t> out(bottomUp.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 4, output row 0 comes from row 3 of what GL returned.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(h - 1 - y) * row],
                row);
  return out;
}

// Finds out by building a 4x4 target without depth and checking whether it is complete, then
// remembers the answer per format. An incomplete probe is an ordinary answer here, so logging is
// turned off for it.
bool GlDevice::SupportsFormat(RenderTextureFormat format) {
  if (format == RenderTextureFormat::ARGB32) return true;
  for (auto& [f, ok] : formatSupport_)
    if (f == format) return ok;
  RenderTexture probe(4, 4, format, 0);
  const bool ok = EnsureTarget(probe, false);
  formatSupport_.emplace_back(format, ok);
  return ok;
}

}  // namespace engine
