// UI triangles in pixels from the top left; their uv has v = 0 on the top row.
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;

uniform vec2 u_ScreenSize;

out vec2 v_UV;
out vec4 v_Color;

void main() {
  v_UV = vec2(a_UV.x, 1.0 - a_UV.y);
  v_Color = a_Color;
  gl_Position = vec4(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0, 0.0, 1.0);
}
