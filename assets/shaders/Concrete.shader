// Lit concrete: its colour broken by a grain from the world position (on each face along its own
// plane, so walls are grained as floors are) and, on the tops, the joints of 4 m slabs. The grain
// and joints fade with distance, where they would only shimmer.
#lit
#vertex
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out float v_ViewDepth;
void main() {
  vec4 world = a_Model * vec4(a_Position.xyz, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
  v_Color = a_Color;
  v_ViewDepth = (u_View * world).z;
  gl_Position = u_ViewProj * world;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in float v_ViewDepth;
out vec4 o_Color;
float cHash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}
float cNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  return mix(mix(cHash(i), cHash(i + vec2(1.0, 0.0)), s.x), mix(cHash(i + vec2(0.0, 1.0)), cHash(i + vec2(1.0)), s.x), s.y);
}
void main() {
  vec3 n = normalize(v_Normal);
  vec3 a = abs(n);
  // The face's own plane: the two world axes across it.
  vec2 q = a.y > max(a.x, a.z) ? v_WorldPos.xz : (a.x > a.z ? v_WorldPos.zy : v_WorldPos.xy);
  float dist = length(v_WorldPos - u_CameraPos);
  float near = 1.0 - smoothstep(50.0, 160.0, dist);
  float grain = cNoise(q * 1.7) * 0.45 + cNoise(q * 0.35) * 0.55;
  vec3 albedo = _Color.rgb * v_Color.rgb * mix(1.0, 0.8 + 0.32 * grain, near);
  if (a.y > 0.7) {
    vec2 cell = abs(fract(v_WorldPos.xz / 4.0) - 0.5);
    float joint = 1.0 - smoothstep(0.47, 0.49, max(cell.x, cell.y));
    albedo *= mix(1.0, 0.72 + 0.28 * joint, near);
  }
  vec3 c = pahpadLighting(albedo, n, v_WorldPos, v_ViewDepth);
  o_Color = vec4(pahpadFog(c, dist), _Color.a);
}
