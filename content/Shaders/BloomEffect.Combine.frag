// Bloom pass 3: the untouched picture (_SourceTex) plus the glow (_MainTex).
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _SourceTex;

out vec4 fragColor;

// The levels add up, so the sum is scaled back to a glow rather than a wash.
const float kIntensity = 0.6;

void main() {
  vec4 base = texture(_SourceTex, v_UV);
  vec3 glow = texture(_MainTex, v_UV).rgb;
  fragColor = vec4(base.rgb + glow * kIntensity, base.a);
}
