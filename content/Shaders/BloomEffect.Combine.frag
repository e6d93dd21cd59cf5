// Bloom pass 3: the untouched picture (_SourceTex) plus the glow (_MainTex), a
// half-size level spread over the whole picture by the bilinear tap. This is
// the draw that puts the camera's picture on the screen, so it is opaque: the
// picture's alpha carried the glow mask, not coverage.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _SourceTex;

out vec4 fragColor;

// The levels add up, so the sum is scaled back to a glow rather than a wash.
const float kIntensity = 0.6;

void main() {
  vec3 base = texture(_SourceTex, v_UV).rgb;
  vec3 glow = texture(_MainTex, v_UV).rgb;
  fragColor = vec4(base + glow * kIntensity, 1.0);
}
