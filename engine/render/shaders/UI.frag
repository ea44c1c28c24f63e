// The UI default and batch material: texture times vertex colour times _Color, times the canvas renderer's
// colour (its cross-fade tint with the canvas groups' alpha).
precision mediump float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _RendererColor;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color * _RendererColor;
}
