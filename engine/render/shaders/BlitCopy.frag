// "Copy": the source, bilinearly scaled to the destination.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv);
}
