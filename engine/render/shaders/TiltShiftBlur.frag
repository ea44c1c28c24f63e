// The tilt-shift blur passes: a disc blur whose radius grows away from a sharp band (pass "TiltShift":
// rows around the centre line) or a sharp circle (IRIS: around the point (0.5, centre)). _Blur_Params
// holds the centre (0..1), the sharp radius, the blur area (how fast the blur grows) and the largest blur
// radius in source texels. Out goes the blurred colour with the blur amount in alpha, for the compose pass
// to mix over the frame.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Blur_Params;
out vec4 fragColor;

const vec2 kDisc[12] = vec2[](vec2(1.0, 0.0), vec2(0.5, 0.866), vec2(-0.5, 0.866), vec2(-1.0, 0.0),
                              vec2(-0.5, -0.866), vec2(0.5, -0.866), vec2(0.5, 0.0), vec2(0.25, 0.433),
                              vec2(-0.25, 0.433), vec2(-0.5, 0.0), vec2(-0.25, -0.433), vec2(0.25, -0.433));

void main() {
#ifdef IRIS
    float distance = length(v_uv - vec2(0.5, _Blur_Params.x));
#else
    float distance = abs(v_uv.y - _Blur_Params.x);
#endif
    float amount = clamp((distance - _Blur_Params.y) * 2.0 * _Blur_Params.z, 0.0, 1.0);
    vec2 radius = amount * _Blur_Params.w * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_uv);
    for (int i = 0; i < 12; ++i) {
        sum += texture(_MainTex, v_uv + kDisc[i] * radius);
    }
    fragColor = vec4(sum.rgb / 13.0, amount);
}
