// Bloom pass 0, into the first half-size level: what glows, averaged over the
// 2 x 2 block of the picture under each pixel by one bilinear tap at its centre.
// One tap rather than a wider box: this pass reads every pixel of the picture,
// and the levels below it do the spreading anyway.
// A surface says how much of it glows by the alpha it leaves in the camera's
// picture: 1 - alpha is its share (lit walls leave 1, a glowing material less),
// so a transparent veil drawn over a glowing thing hides its glow as much as
// its colour. What passes is measured by its strongest channel, so saturated
// rings and gems glow in their own colours; a soft knee a quarter of
// _Threshold wide eases pixels in, so nothing pops.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform float _Threshold;

out vec4 fragColor;

// effects/GlowArea.cpp keeps the same fraction: below the knee nothing glows.
const float kKneeFraction = 0.25;

void main() {
  vec4 t = texture(_MainTex, v_UV);
  vec3 c = t.rgb * clamp(1.0 - t.a, 0.0, 1.0);
  float brightness = max(c.r, max(c.g, c.b));
  float knee = max(_Threshold * kKneeFraction, 1e-4);
  float soft = clamp(brightness - _Threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee);
  float weight = max(soft, brightness - _Threshold) / max(brightness, 1e-4);
  fragColor = vec4(c * weight, 1.0);
}
