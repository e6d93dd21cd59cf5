// Bloom passes 3 and 4: the glow (_MainTex), a half-size level spread over the
// whole picture by the bilinear tap. The combine (pass 3) blends it additively
// onto the picture already in the target and leaves the target's alpha alone;
// debug mode (pass 4) draws it opaque, alone, for tuning the threshold.
in vec2 v_UV;

uniform sampler2D _MainTex;

out vec4 fragColor;

// The levels add up, so the sum is scaled back to a glow rather than a wash.
const float kIntensity = 0.6;

void main() { fragColor = vec4(texture(_MainTex, v_UV).rgb * kIntensity, 1.0); }
