// Lit and alpha blended (glass, smoke shells).
#lit
#queue transparent
#blend alpha
#vertex
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_ViewDepth;
void main() {
  vec4 world = a_Model * vec4(a_Position.xyz, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  v_ViewDepth = (u_View * world).z;
  gl_Position = u_ViewProj * world;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_ViewDepth;
out vec4 o_Color;
void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 c = pahpadLighting(albedo.rgb, v_Normal, v_WorldPos, v_ViewDepth);
  o_Color = vec4(pahpadFog(c, length(v_WorldPos - u_CameraPos)), albedo.a);
}
