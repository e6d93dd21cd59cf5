// Shared vertex stage of the mesh shaders: world position, normal, placed uv.
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;

#ifdef INSTANCED
// Many copies in one draw: each copy's matrices come with the instance.
in mat4 a_Model;
in mat3 a_NormalMatrix;
#define u_Model a_Model
#define u_NormalMatrix a_NormalMatrix
#else
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
#endif
uniform mat4 u_ViewProjection;
uniform vec4 _MainTex_ST;

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * world;
}
