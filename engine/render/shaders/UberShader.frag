// The compose pass of the post-processing stack, each effect behind its keyword, in this order: DISTORTION
// (the frame displaced by _DistortionTex: red and green the direction, 0.5 none, blue the strength; times
// _Distortion_Intensity), RADIAL_BLUR or TILT_SHIFT_BLUR (_BlurredTex mixed over by its alpha), BLOOM
// (_BloomTex times _Bloom_Intensity added), USER_LUT (the colour graded through the strip LUT _UserLut,
// _UserLut_Params = (1 / width, 1 / height, height - 1, contribution)), COLOR_TINT (times _TintColor),
// VIGNETTE (towards _Vignette_Color away from _Vignette_Center, _Vignette_Settings = (intensity,
// smoothness)). The alpha is the source's with KEEP_ALPHA, else 1.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _DistortionTex;
uniform float _Distortion_Intensity;
uniform sampler2D _BlurredTex;
uniform sampler2D _BloomTex;
uniform float _Bloom_Intensity;
uniform sampler2D _UserLut;
uniform vec4 _UserLut_Params;
uniform vec4 _TintColor;
uniform vec4 _Vignette_Color;
uniform vec4 _Vignette_Center;
uniform vec4 _Vignette_Settings;
out vec4 fragColor;

// The largest displacement, in 0..1 of the frame.
const float kDistortionReach = 0.05;

vec3 Grade(vec3 c) {
    vec3 p = clamp(c, 0.0, 1.0);
    p.z *= _UserLut_Params.z;
    float slice = floor(p.z);
    vec2 uv = p.xy * _UserLut_Params.z * _UserLut_Params.xy + _UserLut_Params.xy * 0.5;
    uv.x += slice * _UserLut_Params.y;
    vec3 a = texture(_UserLut, uv).rgb;
    vec3 b = texture(_UserLut, uv + vec2(_UserLut_Params.y, 0.0)).rgb;
    return mix(c, mix(a, b, p.z - slice), _UserLut_Params.w);
}

void main() {
    vec2 uv = v_uv;
#ifdef DISTORTION
    vec4 d = texture(_DistortionTex, v_uv);
    uv += (d.rg * 2.0 - 1.0) * d.b * _Distortion_Intensity * kDistortionReach;
#endif
    vec4 source = texture(_MainTex, uv);
    vec3 c = source.rgb;
#if defined(RADIAL_BLUR) || defined(TILT_SHIFT_BLUR)
    vec4 blurred = texture(_BlurredTex, uv);
    c = mix(c, blurred.rgb, blurred.a);
#endif
#ifdef BLOOM
    c += texture(_BloomTex, uv).rgb * _Bloom_Intensity;
#endif
#ifdef USER_LUT
    c = Grade(c);
#endif
#ifdef COLOR_TINT
    c *= _TintColor.rgb;
#endif
#ifdef VIGNETTE
    vec2 off = abs(v_uv - _Vignette_Center.xy) * _Vignette_Settings.x;
    float keep = pow(clamp(1.0 - dot(off, off), 0.0, 1.0), _Vignette_Settings.y);
    c = mix(_Vignette_Color.rgb, c, keep);
#endif
#ifdef KEEP_ALPHA
    fragColor = vec4(c, source.a);
#else
    fragColor = vec4(c, 1.0);
#endif
}
