// Particle quads arrive in world space, already facing the camera.
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;

uniform mat4 u_ViewProjection;
uniform vec4 _MainTex_ST;

out vec3 v_WorldPos;
out vec2 v_UV;
out vec4 v_Color;

void main() {
  v_WorldPos = a_Position;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
