// UI: texture (white for plain colour) times the vertex colour.
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() { fragColor = texture(_MainTex, v_UV) * v_Color; }
