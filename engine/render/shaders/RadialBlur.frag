// The radial blur pass: the source smeared along the line to the blur centre. _Blur_Params holds the centre
// (x, y, in 0..1), the sample distance and the strength. With SEPARATE_PASS the blurred colour goes out
// with the blend weight in alpha (the compose pass mixes it over the frame); without it the pass blends
// itself.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Blur_Params;
out vec4 fragColor;

const float kSamples[10] = float[](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);

void main() {
    vec4 colour = texture(_MainTex, v_uv);
    vec2 toCentre = _Blur_Params.xy - v_uv;
    float distance = length(toCentre);
    vec2 direction = distance > 0.0 ? toCentre / distance : vec2(0.0);
    vec4 sum = colour;
    for (int i = 0; i < 10; ++i) {
        sum += texture(_MainTex, v_uv + direction * kSamples[i] * _Blur_Params.z);
    }
    sum /= 11.0;
    float weight = clamp(distance * _Blur_Params.w, 0.0, 1.0);
#ifdef SEPARATE_PASS
    fragColor = vec4(sum.rgb, weight);
#else
    fragColor = mix(colour, sum, weight);
#endif
}
