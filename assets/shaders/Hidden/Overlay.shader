// Overlay triangles already in clip space (UI, health bars): texture times vertex colour.
#queue overlay
#blend alpha
#zwrite off
#cull off
#vertex
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = a_Position;
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
// 1 while the texture holds coverage only (a glyph atlas, one red channel): white with that alpha.
uniform float _MainTexAlpha;
void main() {
  vec4 t = texture(_MainTex, v_UV);
  if (_MainTexAlpha > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  o_Color = t * v_Color;
}
