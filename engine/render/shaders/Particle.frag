// Particles, lines and trails: the main texture times the main colour times the vertex colour, unlit.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv) * _Color * v_color;
}
