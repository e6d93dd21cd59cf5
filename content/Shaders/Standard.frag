// Lit surface: texture times colour, one directional light plus ambient, emission, linear fog.
// Opaque, so alpha is free to carry the glow mask: 1 - _Glow, where 1 (an unset
// _Glow) keeps a surface out of the bloom however brightly it is lit.
// _RimColor (rgb, strength in a) lights the edges that turn away from the camera, so a
// body reads against any backdrop; unset, it adds nothing.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glow;
uniform vec4 _RimColor;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_FogParams;

out vec4 fragColor;

void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  float diffuse = max(dot(n, -u_LightDirection), 0.0);
  vec3 lit = albedo.rgb * (u_Ambient + u_LightColor * diffuse) + _EmissionColor.rgb;
  vec3 toCamera = normalize(u_CameraPosition - v_WorldPos);
  float edge = 1.0 - clamp(abs(dot(n, toCamera)), 0.0, 1.0);
  lit += _RimColor.rgb * (_RimColor.a * edge * edge * edge);
  float d = distance(v_WorldPos, u_CameraPosition);
  float f = u_FogParams.z > 0.5 ? clamp((u_FogParams.y - d) / (u_FogParams.y - u_FogParams.x), 0.0, 1.0) : 1.0;
  fragColor = vec4(mix(u_FogColor, lit, f), 1.0 - clamp(_Glow, 0.0, 1.0));
}
