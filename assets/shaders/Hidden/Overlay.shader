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
void main() {
  o_Color = texture(_MainTex, v_UV) * v_Color;
}
