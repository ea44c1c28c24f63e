// Main colour times main texture, lit by one directional light (darkened where its shadow map has a caster
// nearer the light) and up to four point or spot lights over the ambient colour (or a lightmap), cut out
// below _Cutoff, then fogged.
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
uniform float _LightCount;
uniform vec4 _LightPosition[4]; // world position; w = 1 / range^2
uniform vec4 _LightTint[4];     // colour times intensity
uniform vec4 _LightSpot[4];     // direction the light faces; w = cosine of the half angle, -2: a point light
uniform sampler2D _ShadowMap;
uniform mat4 _ShadowMatrix;
uniform vec4 _ShadowParams; // strength (0: no shadow), depth bias

// 1 where the sun reaches the point, 1 - strength behind a caster.
float SunVisibility(vec3 world) {
    if (_ShadowParams.x <= 0.0) {
        return 1.0;
    }
    vec4 p = _ShadowMatrix * vec4(world, 1.0);
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) {
        return 1.0;
    }
    float nearest = dot(texture(_ShadowMap, p.xy), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return min(p.z, 0.9999) - _ShadowParams.y > nearest ? 1.0 - _ShadowParams.x : 1.0;
}

vec3 PointAndSpotLights(vec3 normal, vec3 world) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= _LightCount) {
            break;
        }
        vec3 toLight = _LightPosition[i].xyz - world;
        float d2 = dot(toLight, toLight);
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        float t = clamp(1.0 - d2 * _LightPosition[i].w, 0.0, 1.0);
        float attenuation = t * t;
        float cone = _LightSpot[i].w;
        if (cone > -1.5) {
            float along = dot(-l, normalize(_LightSpot[i].xyz));
            attenuation *= smoothstep(cone, mix(cone, 1.0, 0.2), along);
        }
        sum += _LightTint[i].rgb * max(dot(normal, l), 0.0) * attenuation;
    }
    return sum;
}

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
        vec3 normal = normalize(v_normal);
        float lambert = _LightDirection.w > 0.5 ? max(dot(normal, _LightDirection.xyz), 0.0) : 0.0;
        light = _AmbientColor.rgb + _LightColor.rgb * lambert * SunVisibility(v_world) +
                PointAndSpotLights(normal, v_world);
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
