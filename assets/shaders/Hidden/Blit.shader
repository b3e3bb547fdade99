// A plain copy of _MainTex over the whole target.
#cull off
#zwrite off
#vertex
out vec2 v_UV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_UV);
}
