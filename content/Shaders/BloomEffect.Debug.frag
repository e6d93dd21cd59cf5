// Bloom pass 4: the glow alone, as the combine would add it, for tuning the threshold.
in vec2 v_UV;

uniform sampler2D _MainTex;

out vec4 fragColor;

const float kIntensity = 0.6;

void main() { fragColor = vec4(texture(_MainTex, v_UV).rgb * kIntensity, 1.0); }
