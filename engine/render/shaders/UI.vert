// UI vertices in canvas space to clip space.
in vec3 a_position;
in vec2 a_uv0;
in vec4 a_color;

uniform mat4 _MatrixMVP;
uniform vec4 _MainTex_ST;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = _MatrixMVP * vec4(a_position, 1.0);
}
