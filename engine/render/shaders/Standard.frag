// Main colour times main texture, lit by one directional light over the ambient colour (or a lightmap),
// cut out below _Cutoff, then fogged.
precision highp float;

in vec2 v_uv;
in vec2 v_lightmapUv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
uniform vec4 _Color;
uniform vec4 _AmbientColor;
uniform vec4 _LightColor;
uniform vec4 _LightDirection; // towards the light; w = 0: no light
uniform vec4 _FogColor;
uniform vec4 _FogParams; // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec4 _CameraPosition;
uniform float _Cutoff;
uniform float _UseLightmap;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
#ifdef CUTOUT
    if (albedo.a < _Cutoff) {
        discard;
    }
#endif
    vec3 light;
    if (_UseLightmap > 0.5) {
        light = texture(_Lightmap, v_lightmapUv).rgb;
    } else {
        float lambert = _LightDirection.w > 0.5 ? max(dot(normalize(v_normal), _LightDirection.xyz), 0.0) : 0.0;
        light = _AmbientColor.rgb + _LightColor.rgb * lambert;
    }
    vec3 color = albedo.rgb * light;
    float mode = _FogParams.x;
    if (mode > 0.5) {
        float distance = length(v_world - _CameraPosition.xyz);
        float keep = mode < 1.5 ? (_FogParams.w - distance) / max(_FogParams.w - _FogParams.z, 1e-5)
                     : mode < 2.5 ? exp(-_FogParams.y * distance)
                                  : exp(-(_FogParams.y * distance) * (_FogParams.y * distance));
        color = mix(_FogColor.rgb, color, clamp(keep, 0.0, 1.0));
    }
    fragColor = vec4(color, albedo.a);
}
