// The custom depth encoding from a depth buffer: the distance from the camera over the far plane's, as grey
// (white: far and beyond), with the view-space position rebuilt through the inverse projection.
precision highp float;

in vec2 v_uv;
uniform highp sampler2D _DepthBuffer;
uniform mat4 _InverseProjection;
uniform vec4 _ProjectionParams;
out vec4 fragColor;

void main() {
    float z = texelFetch(_DepthBuffer, ivec2(gl_FragCoord.xy), 0).r;
    vec4 view = _InverseProjection * vec4(v_uv * 2.0 - 1.0, z * 2.0 - 1.0, 1.0);
    float depth = clamp(length(view.xyz / view.w) * _ProjectionParams.w, 0.0, 1.0);
    fragColor = vec4(depth, depth, depth, 1.0);
}
