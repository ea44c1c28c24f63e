// Where a caster covers the view: opaque white over a cleared (transparent) target.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

out vec4 fragColor;

void main() {
    fragColor = vec4(1.0);
}
