// Bloom pass 0: keeps what is brighter than _Threshold. The picture is 8-bit, so
// every lit wall already reaches full strength in its own hue; what reads as hot
// is bright in all three channels, so the weakest channel is what is measured.
// A soft knee a quarter of the threshold wide eases pixels in, so nothing pops.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform float _Threshold;

out vec4 fragColor;

const float kKneeFraction = 0.25;

void main() {
  vec3 c = texture(_MainTex, v_UV).rgb;
  float brightness = min(c.r, min(c.g, c.b));
  float knee = max(_Threshold * kKneeFraction, 1e-4);
  float soft = clamp(brightness - _Threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee);
  float weight = max(soft, brightness - _Threshold) / max(brightness, 1e-4);
  fragColor = vec4(c * weight, 1.0);
}
