// Copy, tinted by _Color (white unless a material sets it).
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() { fragColor = texture(_MainTex, v_UV) * _Color; }
