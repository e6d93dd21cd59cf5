// Bloom pass 0, into the first half-size level: what glows, averaged over a
// 4 x 4 block of the picture by four bilinear taps one texel off the centre.
// A surface says how much of it glows by the alpha it leaves in the camera's
// picture: 1 - alpha is its share (lit walls leave 1, a glowing material less),
// so a transparent veil drawn over a glowing thing hides its glow as much as
// its colour. What passes is measured by its strongest channel, so saturated
// rings and gems glow in their own colours; a soft knee a quarter of
// _Threshold wide eases pixels in, so nothing pops.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Threshold;

out vec4 fragColor;

const float kKneeFraction = 0.25;

vec3 Glowing(vec2 uv) {
  vec4 c = texture(_MainTex, uv);
  return c.rgb * clamp(1.0 - c.a, 0.0, 1.0);
}

void main() {
  vec4 d = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
  vec3 c = (Glowing(v_UV + d.xy) + Glowing(v_UV + d.zy) + Glowing(v_UV + d.xw) +
            Glowing(v_UV + d.zw)) * 0.25;
  float brightness = max(c.r, max(c.g, c.b));
  float knee = max(_Threshold * kKneeFraction, 1e-4);
  float soft = clamp(brightness - _Threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee);
  float weight = max(soft, brightness - _Threshold) / max(brightness, 1e-4);
  fragColor = vec4(c * weight, 1.0);
}
