// A projection onto a surface: the main texture (clamped to the projection) times the main colour, seen
// through _ProjectorMatrix, only inside the projection and on faces turned towards where it comes from;
// with _Falloff above 0 it fades out over that part of the radius towards a round edge (a blob shadow).
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Falloff;
uniform mat4 _ProjectorMatrix;   // world to the projection's clip space
uniform vec4 _ProjectorDirection; // where the projection travels

out vec4 fragColor;

void main() {
    vec4 clip = _ProjectorMatrix * vec4(v_world, 1.0);
    vec3 ndc = clip.xyz / clip.w;
    if (clip.w <= 0.0 || any(greaterThan(abs(ndc), vec3(1.0))) ||
        dot(normalize(v_normal), _ProjectorDirection.xyz) >= 0.0) {
        discard;
    }
    vec4 color = texture(_MainTex, ndc.xy * 0.5 + 0.5) * _Color;
    if (_Falloff > 0.0) {
        color.a *= 1.0 - smoothstep(1.0 - min(_Falloff, 1.0), 1.0, length(ndc.xy));
    }
    fragColor = color;
}
