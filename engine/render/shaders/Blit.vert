// A full-target quad: a_position in 0..1 over the destination, a_uv0 over the source.
in vec3 a_position;
in vec2 a_uv0;

out vec2 v_uv;

void main() {
    v_uv = a_uv0;
    gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0);
}
