// The custom depth pass: the distance from the camera over the far plane's, as grey (white: far and
// beyond). Drawn over a white clear.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

uniform vec4 _CameraPosition;
uniform vec4 _ProjectionParams;
out vec4 fragColor;

void main() {
    float depth = clamp(length(v_world - _CameraPosition.xyz) * _ProjectionParams.w, 0.0, 1.0);
    fragColor = vec4(depth, depth, depth, 1.0);
}
