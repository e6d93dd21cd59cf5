// GLSL compile and link with readable error lines, and uniform lookups.
// Relies on libepoxy; desktop GL gets "#version 330 core", GLES "#version 300 es".
#include "engine/render/GlProgram.h"

#include <fmt/format.h>

#include "engine/render/Gl.h"

#include <map>

#include "engine/content/ContentError.h"
#include "engine/platform/Log.h"
#include "engine/render/ProgramCache.h"

namespace engine {

namespace {

// Per program, the material uniforms found at link time. Keyed by GL name,
// which is unique among live programs of the current context.
std::map<uint32_t, std::vector<GlUniform>>& UniformTable() {
  static std::map<uint32_t, std::vector<GlUniform>> table;
  return table;
}

// The content file of a shader by its resource path ("Shaders/Standard").
std::string ShaderFile(const std::string& shaderName) {
  return "content/" + shaderName + ".json";
}

std::string TrimmedLog(const std::string& log) {
  std::string text(log.c_str());  // the driver's log ends in a NUL, often after a newline
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string Prelude(GLenum stage, bool instanced) {
  std::string p =
      GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  p += stage == GL_VERTEX_SHADER ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
  if (instanced) p += "#define INSTANCED 1\n";
  p += "#line 1\n";
  return p;
}

// The attribute locations every program is linked with.
constexpr std::pair<unsigned, const char*> kBindings[] = {
    {0, "a_Position"},
    {1, "a_Normal"},
    {2, "a_UV"},
    {3, "a_Color"},
    {GlProgram::kModelAttribute, "a_Model"},
    {GlProgram::kNormalMatrixAttribute, "a_NormalMatrix"}};

// `text` is the whole stage as the driver sees it, prelude included.
GLuint Compile(GLenum stage, const std::string& text, const std::string& shaderName) {
  const char* src = text.c_str();
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    // Content, not a passing glitch: the game stops with the compiler's own words.
    throw ContentError(
        ShaderFile(shaderName), "",
        fmt::format("the {} shader does not compile: {}",
                    stage == GL_VERTEX_SHADER ? "vertex" : "fragment", TrimmedLog(log)));
  }
  return s;
}

// Compiles and links both stages; throws the compiler's or linker's words as a ContentError.
GLuint CompileAndLink(const std::string& vertexText, const std::string& fragmentText,
                      const std::string& shaderName, const ProgramCache* cache) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, shaderName);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentText, shaderName);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  for (const auto& [location, name] : kBindings) glBindAttribLocation(prog, location, name);
  if (cache) cache->PrepareForStore(prog);
  glLinkProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(prog, len, nullptr, log.data());
    glDeleteProgram(prog);
    throw ContentError(ShaderFile(shaderName), "",
                       fmt::format("the shader does not link: {}", TrimmedLog(log)));
  }
  return prog;
}

}  // namespace

bool GlProgram::Ensure(const ShaderPass& pass, uint32_t context, const std::string& shaderName,
                       ProgramCache* cache) {
  if (pass.gpuContext != context) {
    pass.gpuProgram = 0;
    pass.gpuFailed = false;
    pass.uniformLocations.clear();
    pass.gpuFrameStamp = 0;
    pass.gpuContext = context;
  }
  if (pass.gpuProgram) return true;
  if (pass.gpuFailed) return false;
  pass.gpuFailed = true;  // until proven otherwise
  const std::string vertexText = Prelude(GL_VERTEX_SHADER, pass.instanced) + pass.vertexSource;
  const std::string fragmentText =
      Prelude(GL_FRAGMENT_SHADER, pass.instanced) + pass.fragmentSource;
  if (cache && !cache->enabled()) cache = nullptr;
  std::string key;
  GLuint prog = 0;
  if (cache) {
    std::string sources = vertexText + "\n--\n" + fragmentText + "\n--\n";
    for (const auto& [location, name] : kBindings) sources += fmt::format("{}={};", name, location);
    key = cache->Key(sources);
    prog = cache->Load(key);
  }
  if (!prog) {
    prog = CompileAndLink(vertexText, fragmentText, shaderName, cache);
    if (!prog) return false;
    if (cache) cache->Store(key, prog);
  }
  // An instanced variant whose source ignores INSTANCED would draw every copy at
  // one place; it is dropped quietly and the pass draws one by one. (a_NormalMatrix
  // may be compiled out by a fragment stage that ignores normals.)
  if (pass.instanced &&
      glGetAttribLocation(prog, "a_Model") != static_cast<GLint>(kModelAttribute)) {
    glDeleteProgram(prog);
    return false;
  }
  std::vector<GlUniform> uniforms;
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
    if (len > 0 && name[0] == '_')
      uniforms.push_back(
          {std::string(name, static_cast<size_t>(len)), type, glGetUniformLocation(prog, name)});
  }
  UniformTable()[prog] = std::move(uniforms);
  pass.gpuProgram = prog;
  pass.gpuFailed = false;
  return true;
}

int GlProgram::Location(const ShaderPass& pass, const std::string& name) {
  auto it = pass.uniformLocations.find(name);
  if (it != pass.uniformLocations.end()) return it->second;
  const int loc = glGetUniformLocation(pass.gpuProgram, name.c_str());
  pass.uniformLocations.emplace(name, loc);
  return loc;
}

const std::vector<GlUniform>& GlProgram::MaterialUniforms(const ShaderPass& pass) {
  return UniformTable()[pass.gpuProgram];
}

}  // namespace engine
