// "BlurX" and "BlurY": one axis of the separable five-tap blur. _BlurWeight holds the centre weight and
// the weights of the near and far pair, _BlurOffset the pairs' offsets in source texels (y and z);
// _BlurStep is one source texel along the axis.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _BlurWeight;
uniform vec4 _BlurOffset;
uniform vec2 _BlurStep;
out vec4 fragColor;

void main() {
    vec4 sum = texture(_MainTex, v_uv) * _BlurWeight.x;
    if (_BlurWeight.y != 0.0) {
        vec2 d = _BlurStep * _BlurOffset.y;
        sum += (texture(_MainTex, v_uv - d) + texture(_MainTex, v_uv + d)) * _BlurWeight.y;
    }
    if (_BlurWeight.z != 0.0) {
        vec2 d = _BlurStep * _BlurOffset.z;
        sum += (texture(_MainTex, v_uv - d) + texture(_MainTex, v_uv + d)) * _BlurWeight.z;
    }
    fragColor = sum;
}
