// The depth-of-field passes, one per define. COC (pass 0): the circle of confusion of each texel from the
// scene depth (_SceneDepthTex, the custom depth encoding: distance over the far plane's), the focus
// distance _Distance and the lens coefficient _LensCoeff, as 0.5 + signed radius / (2 _MaxCoC) (near below
// 0.5). PREFILTER (pass 1): the colour at half size with the circle in alpha. BOKEH (passes 2 to 5, KERNEL_RINGS
// rings of samples): a disc gather of up to _MaxCoC of the frame's height, each sample counted where its own
// circle reaches the centre. POSTFILTER (pass 6): a four-tap box. COMBINE (pass 7): the frame with the
// blurred image (_DepthOfFieldTex) where its circle is wider than a texel; _DoFDampInv (1 at the start of a
// fade-in, 1 at the end of a fade-out) holds the frame back. DEBUG (pass 8): near circles red, far green.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _SceneDepthTex;
uniform sampler2D _CoCTex;
uniform sampler2D _DepthOfFieldTex;
uniform vec4 _ProjectionParams;
uniform float _Distance;
uniform float _LensCoeff;
uniform float _MaxCoC;
uniform float _RcpMaxCoC;
uniform float _RcpAspect;
uniform float _DoFDampInv;
out vec4 fragColor;

// The signed circle radius in frame heights.
float CoCAt(vec2 uv) {
    return (texture(_CoCTex, uv).r - 0.5) * 2.0 * _MaxCoC;
}

void main() {
#if defined(COC)
    float depth = max(texture(_SceneDepthTex, v_uv).r * _ProjectionParams.z, 1e-5);
    float coc = (depth - _Distance) * _LensCoeff / depth;
    fragColor = vec4(vec3(clamp(coc * 0.5 * _RcpMaxCoC + 0.5, 0.0, 1.0)), 1.0);
#elif defined(PREFILTER)
    vec4 d = _MainTex_TexelSize.xyxy * vec4(-0.5, -0.5, 0.5, 0.5);
    vec3 c = (texture(_MainTex, v_uv + d.xy).rgb + texture(_MainTex, v_uv + d.zy).rgb +
              texture(_MainTex, v_uv + d.xw).rgb + texture(_MainTex, v_uv + d.zw).rgb) *
             0.25;
    fragColor = vec4(c, texture(_CoCTex, v_uv).r);
#elif defined(BOKEH)
    vec4 centre = texture(_MainTex, v_uv);
    vec3 sum = centre.rgb;
    float weight = 1.0;
    for (int ring = 1; ring <= KERNEL_RINGS; ++ring) {
        float radius = float(ring) / float(KERNEL_RINGS) * _MaxCoC;
        int taps = ring * 6;
        for (int i = 0; i < taps; ++i) {
            float angle = 6.2831853 * float(i) / float(taps);
            vec2 uv = v_uv + vec2(cos(angle) * _RcpAspect, sin(angle)) * radius;
            vec4 s = texture(_MainTex, uv);
            float reach = abs(s.a - 0.5) * 2.0 * _MaxCoC;
            float w = clamp((reach - radius) / (_MaxCoC / float(KERNEL_RINGS)) + 1.0, 0.0, 1.0);
            sum += s.rgb * w;
            weight += w;
        }
    }
    fragColor = vec4(sum / weight, centre.a);
#elif defined(POSTFILTER)
    vec4 d = _MainTex_TexelSize.xyxy * vec4(-0.5, -0.5, 0.5, 0.5);
    fragColor = (texture(_MainTex, v_uv + d.xy) + texture(_MainTex, v_uv + d.zy) +
                 texture(_MainTex, v_uv + d.xw) + texture(_MainTex, v_uv + d.zw)) *
                0.25;
#elif defined(COMBINE)
    vec4 source = texture(_MainTex, v_uv);
    vec3 blurred = texture(_DepthOfFieldTex, v_uv).rgb;
    float texel = _MainTex_TexelSize.y;
    float blend = smoothstep(texel, texel * 3.0, abs(CoCAt(v_uv))) * (1.0 - clamp(_DoFDampInv, 0.0, 1.0));
    fragColor = vec4(mix(source.rgb, blurred, blend), source.a);
#else
    float coc = CoCAt(v_uv) * _RcpMaxCoC;
    fragColor = vec4(max(-coc, 0.0), max(coc, 0.0), 0.0, 1.0);
#endif
}
