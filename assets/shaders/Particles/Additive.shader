// Camera-facing particle quads (built in world space by the renderer), added to what is behind (fire, sparks).
#queue transparent
#blend additive
#zwrite off
#cull off
#vertex
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = u_ViewProj * vec4(a_Position.xyz, 1.0);
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_UV) * _Color * v_Color;
}
