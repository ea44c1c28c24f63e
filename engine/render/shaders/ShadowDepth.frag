// Shadow casters seen from the light: their depth bytes into the four 8-bit channels.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

out vec4 fragColor;

void main() {
    float depth = min(gl_FragCoord.z, 0.99999);
    vec4 bytes = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * depth);
    fragColor = bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
