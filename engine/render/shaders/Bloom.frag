// The bloom passes, one per define: PREFILTER (pass 0: the bright part of the source, a soft-knee curve over
// _Threshold with _Curve = (threshold - knee, 2 knee, 0.25 / knee); with COLOR_THRESHOLD the part of each
// channel above 1 - _ColorBloomThreshold), DOWNSAMPLE (pass 1: a four-tap box), UPSAMPLE (pass 2: a nine-tap
// tent of _SampleScale source texels over _BaseTex), BLUR_X and BLUR_Y (passes 3 and 4: seven bilinear taps
// of the colour bloom's Gaussian, _BlurWeight and _BlurOffset in source texels).
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BaseTex;
uniform float _Threshold;
uniform vec4 _Curve;
uniform float _SampleScale;
uniform vec4 _ColorBloomThreshold;
uniform float _BlurWeight[4];
uniform float _BlurOffset[4];
out vec4 fragColor;

vec3 Box4(vec2 uv) {
    vec4 d = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
    return (texture(_MainTex, uv + d.xy).rgb + texture(_MainTex, uv + d.zy).rgb +
            texture(_MainTex, uv + d.xw).rgb + texture(_MainTex, uv + d.zw).rgb) *
           0.25;
}

vec3 Blur(vec2 axis) {
    vec3 sum = texture(_MainTex, v_uv).rgb * _BlurWeight[0];
    for (int k = 1; k < 4; ++k) {
        vec2 d = axis * _MainTex_TexelSize.xy * _BlurOffset[k];
        sum += (texture(_MainTex, v_uv + d).rgb + texture(_MainTex, v_uv - d).rgb) * _BlurWeight[k];
    }
    return sum;
}

void main() {
#if defined(PREFILTER)
    vec3 c = Box4(v_uv);
#ifdef COLOR_THRESHOLD
    c = max(c - (vec3(1.0) - _ColorBloomThreshold.rgb), 0.0);
#else
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - _Curve.x, 0.0, _Curve.y);
    soft = _Curve.z * soft * soft;
    c *= max(soft, brightness - _Threshold) / max(brightness, 1e-5);
#endif
    fragColor = vec4(c, 1.0);
#elif defined(DOWNSAMPLE)
    fragColor = vec4(Box4(v_uv), 1.0);
#elif defined(UPSAMPLE)
    vec4 d = _MainTex_TexelSize.xyxy * vec4(1.0, 1.0, -1.0, 0.0) * _SampleScale;
    vec3 s = texture(_MainTex, v_uv - d.xy).rgb;
    s += texture(_MainTex, v_uv - d.wy).rgb * 2.0;
    s += texture(_MainTex, v_uv - d.zy).rgb;
    s += texture(_MainTex, v_uv + d.zw).rgb * 2.0;
    s += texture(_MainTex, v_uv).rgb * 4.0;
    s += texture(_MainTex, v_uv + d.xw).rgb * 2.0;
    s += texture(_MainTex, v_uv + d.zy).rgb;
    s += texture(_MainTex, v_uv + d.wy).rgb * 2.0;
    s += texture(_MainTex, v_uv + d.xy).rgb;
    fragColor = vec4(texture(_BaseTex, v_uv).rgb + s / 16.0, 1.0);
#elif defined(BLUR_X)
    fragColor = vec4(Blur(vec2(1.0, 0.0)), 1.0);
#else
    fragColor = vec4(Blur(vec2(0.0, 1.0)), 1.0);
#endif
}
