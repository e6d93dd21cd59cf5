// Unlit see-through surface: texture times colour, linear fog; alpha is coverage,
// so what lies behind shows through and its glow is veiled as much as its colour.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_FogParams;

out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  float d = distance(v_WorldPos, u_CameraPosition);
  float f = u_FogParams.z > 0.5 ? clamp((u_FogParams.y - d) / (u_FogParams.y - u_FogParams.x), 0.0, 1.0) : 1.0;
  fragColor = vec4(mix(u_FogColor, c.rgb, f), c.a);
}
