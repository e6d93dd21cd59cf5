// Compiles and links a shader pass into a GL program on first use and looks
// up its uniforms. Relies on libepoxy; the #version line is chosen here.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class ProgramCache;

// An active uniform of a linked program that materials may set.
struct GlUniform {
  std::string name;
  unsigned type = 0;  // GL type enum
  int location = -1;
};

class GlProgram {
 public:
  // Where instanced passes read their per-instance matrices: a_Model takes four
  // locations from here, a_NormalMatrix three.
  static constexpr unsigned kModelAttribute = 4;
  static constexpr unsigned kNormalMatrixAttribute = 8;

  // Links the pass if needed, from `cache`'s binary when it keeps one (and into it when it
  // does not); false (logged once) when it does not compile. An instanced pass gets
  // INSTANCED defined, and fails quietly when its vertex stage does not read a_Model.
  static bool Ensure(const ShaderPass& pass, uint32_t context, const std::string& shaderName,
                     ProgramCache* cache = nullptr);
  static int Location(const ShaderPass& pass, const std::string& name);
  // The pass's uniforms whose names start with '_' (material properties), by location.
  static const std::vector<GlUniform>& MaterialUniforms(const ShaderPass& pass);
};

}  // namespace engine
