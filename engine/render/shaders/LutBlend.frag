// The LUT blend pass: the current LUT (_MainTex) blended towards _BlentLutTex by _BlendFactor, texel by
// texel.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BlentLutTex;
uniform float _BlendFactor;
out vec4 fragColor;

void main() {
    fragColor = mix(texture(_MainTex, v_uv), texture(_BlentLutTex, v_uv), clamp(_BlendFactor, 0.0, 1.0));
}
