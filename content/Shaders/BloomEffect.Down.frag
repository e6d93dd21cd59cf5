// Bloom pass 1: halves the picture with a box of four bilinear taps one source
// texel off the centre, so each output pixel averages a 4 x 4 block.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;

out vec4 fragColor;

void main() {
  vec4 d = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
  vec3 s = texture(_MainTex, v_UV + d.xy).rgb + texture(_MainTex, v_UV + d.zy).rgb +
           texture(_MainTex, v_UV + d.xw).rgb + texture(_MainTex, v_UV + d.zw).rgb;
  fragColor = vec4(s * 0.25, 1.0);
}
