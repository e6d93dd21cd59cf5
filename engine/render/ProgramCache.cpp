// ProgramCache: one file per program, named by a hash of its key and holding the whole key,
// so two keys that share a hash never load each other's binary. Files are written beside
// and renamed into place, so a start that stops halfway leaves no half-written binary.
// Relies on GL and std::filesystem; the browser's WebGL has no program binaries.
#include "engine/render/ProgramCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The browser keeps no program binaries, so its build uses neither of these.
[[maybe_unused]] constexpr char kMagic[] = "AEROLUNE-PROGRAM-1\n";

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

[[maybe_unused]] std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

ProgramCache::ProgramCache(std::string folder) : folder_(std::move(folder)) {
#ifndef __EMSCRIPTEN__
  if (folder_.empty()) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  enabled_ = formats > 0;
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
#endif
}

std::string ProgramCache::Key(const std::string& sources) const {
  return driver_ + "\n" + sources;
}

std::string ProgramCache::FileFor(const std::string& key) const {
  return (fs::path(folder_) / fmt::format("{:016x}.bin", Fnv1a(key))).string();
}

uint32_t ProgramCache::Load(const std::string& key) {
#ifndef __EMSCRIPTEN__
  if (!enabled_) return 0;
  std::ifstream in(FileFor(key), std::ios::binary);
  if (!in) return 0;
  const std::string data((std::istreambuf_iterator<char>(in)), {});
  // The magic, the key's length and the key, the format, then the driver's bytes.
  const size_t magic = sizeof kMagic - 1;
  const size_t head = magic + sizeof(uint64_t);
  if (data.size() < head || data.compare(0, magic, kMagic) != 0) return 0;
  uint64_t keySize = 0;
  data.copy(reinterpret_cast<char*>(&keySize), sizeof keySize, magic);
  if (keySize != key.size() || data.size() < head + keySize + sizeof(GLenum)) return 0;
  if (data.compare(head, keySize, key) != 0) return 0;
  GLenum format = 0;
  data.copy(reinterpret_cast<char*>(&format), sizeof format, head + keySize);
  const size_t start = head + keySize + sizeof format;
  if (data.size() == start) return 0;
  const GLuint program = glCreateProgram();
  glProgramBinary(program, format, data.data() + start, static_cast<GLsizei>(data.size() - start));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  ++loaded_;
  return program;
#else
  (void)key;
  return 0;
#endif
}

void ProgramCache::PrepareForStore(uint32_t program) const {
#ifndef __EMSCRIPTEN__
  if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
  (void)program;
#endif
}

void ProgramCache::Store(const std::string& key, uint32_t program) {
#ifndef __EMSCRIPTEN__
  if (!enabled_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string file = FileFor(key);
  const std::string part = file + fmt::format(".{}.part", getpid());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const uint64_t keySize = key.size();
    out.write(kMagic, sizeof kMagic - 1);
    out.write(reinterpret_cast<const char*>(&keySize), sizeof keySize);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.write(reinterpret_cast<const char*>(&format), sizeof format);
    out.write(binary.data(), written);
    if (!out) {
      out.close();
      fs::remove(part, ec);
      return;
    }
  }
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    return;
  }
  ++stored_;
#else
  (void)key;
  (void)program;
#endif
}

}  // namespace engine
