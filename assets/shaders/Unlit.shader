// Main texture times colour times vertex colour, no lighting; fog still applies.
#vertex
out vec3 v_WorldPos;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  vec4 world = a_Model * vec4(a_Position.xyz, 1.0);
  v_WorldPos = world.xyz;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProj * world;
}
#fragment
in vec3 v_WorldPos;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  o_Color = vec4(pahpadFog(c.rgb, length(v_WorldPos - u_CameraPos)), c.a);
}
