// Compiles and links a shader pass into a GL program on first use and looks
// up its uniforms. Relies on libepoxy; the #version line is chosen here.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// An active uniform of a linked program that materials may set.
struct GlUniform {
  std::string name;
  unsigned type = 0;  // GL type enum
  int location = -1;
};

class GlProgram {
 public:
  // Links the pass if needed; false (logged once) when it does not compile.
  static bool Ensure(const ShaderPass& pass, uint32_t context, const std::string& shaderName);
  static int Location(const ShaderPass& pass, const std::string& name);
  // The pass's uniforms whose names start with '_' (material properties), by location.
  static const std::vector<GlUniform>& MaterialUniforms(const ShaderPass& pass);
};

}  // namespace engine
