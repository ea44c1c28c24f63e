// "CopyFlipY": the source upside down.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y));
}
