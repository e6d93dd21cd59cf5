// Bloom pass 2: doubles the smaller level with one bilinear tap and adds it onto
// the larger level, which keeps its own down-sampled picture. The box taps of the
// way down already smooth each level, and one tap keeps the full-size step cheap.
in vec2 v_UV;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() { fragColor = vec4(texture(_MainTex, v_UV).rgb, 1.0); }
