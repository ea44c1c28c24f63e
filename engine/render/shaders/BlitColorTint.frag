// The colour-tint pass: the source times _Color (alpha kept).
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(c.rgb * _Color.rgb, c.a);
}
