// Lit ground: the painted ground texture across the patch, the hollow shading in the vertex
// colours, and a fine grain from the world position that the texture is too coarse to carry. The
// grain fades out with distance, where it would only shimmer.
#lit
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
float grainHash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}
float grainNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  float a = grainHash(i), b = grainHash(i + vec2(1.0, 0.0));
  float c = grainHash(i + vec2(0.0, 1.0)), d = grainHash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, s.x), mix(c, d, s.x), s.y);
}
void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  float dist = length(v_WorldPos - u_CameraPos);
  float near = 1.0 - smoothstep(60.0, 180.0, dist);
  float grain = grainNoise(v_WorldPos.xz * 0.45) * 0.6 + grainNoise(v_WorldPos.xz * 0.11) * 0.4;
  albedo.rgb *= mix(1.0, 0.82 + 0.3 * grain, near);
  vec3 c = pahpadLighting(albedo.rgb, v_Normal, v_WorldPos, v_ViewDepth);
  o_Color = vec4(pahpadFog(c, dist), albedo.a);
}
