// The sky behind everything: _SkyTint above the horizon fading to _GroundColor below, by view direction.
precision highp float;

in vec2 v_uv;
uniform mat4 _InverseViewProjection;
uniform vec4 _SkyTint;
uniform vec4 _GroundColor;
out vec4 fragColor;

void main() {
    vec4 far = _InverseViewProjection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 near = _InverseViewProjection * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    float t = clamp(direction.y * 2.0 + 0.5, 0.0, 1.0);
    fragColor = vec4(mix(_GroundColor.rgb, _SkyTint.rgb, t), 1.0);
}
