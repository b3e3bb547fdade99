// Unlit and alpha blended, drawn after opaque objects, back to front.
#queue transparent
#blend alpha
#vertex
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position.xyz, 1.0));
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_UV) * _Color * v_Color;
}
