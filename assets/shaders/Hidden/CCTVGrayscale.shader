// The grey surveillance look: luminance with a slight contrast lift.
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
  vec3 c = texture(_MainTex, v_UV).rgb;
  float g = dot(c, vec3(0.299, 0.587, 0.114));
  g = clamp((g - 0.5) * 1.1 + 0.5, 0.0, 1.0);
  o_Color = vec4(vec3(g), 1.0);
}
