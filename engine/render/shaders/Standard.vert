// Meshes and skinned meshes: object to clip space, world normal and position for light and fog.
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv0;
in vec2 a_uv1;
in vec4 a_color;
in vec4 a_boneIndex;
in vec4 a_boneWeight;

uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;
uniform vec4 _LightmapST;
#ifdef SKINNED
uniform mat4 _Bones[48];
#endif

out vec2 v_uv;
out vec2 v_lightmapUv;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;

void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#ifdef SKINNED
    mat4 skin = _Bones[int(a_boneIndex.x)] * a_boneWeight.x + _Bones[int(a_boneIndex.y)] * a_boneWeight.y +
                _Bones[int(a_boneIndex.z)] * a_boneWeight.z + _Bones[int(a_boneIndex.w)] * a_boneWeight.w;
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 world = _ObjectToWorld * position;
    v_world = world.xyz;
    v_normal = mat3(_ObjectToWorld) * normal;
    v_uv = a_uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
    v_lightmapUv = a_uv1 * _LightmapST.xy + _LightmapST.zw;
    v_color = a_color;
    gl_Position = _MatrixVP * world;
}
