// Main colour times main texture, unlit.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv) * _Color;
#ifdef CUTOUT
    if (fragColor.a < _Cutoff) {
        discard;
    }
#endif
}
