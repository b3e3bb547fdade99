// Lit open water: the surface's normal is rocked by four travelling waves in world space, so the
// sea moves without a finer mesh; the colour runs from the deep tint (looking down) to a paler,
// sky-lit one at grazing angles, with the sun's glint on the slopes facing it and light crests.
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
// One travelling wave: its height's slope along x and z added to grad, its height returned.
float wave(vec2 p, vec2 dir, float wavelength, float speed, float amplitude, inout vec2 grad) {
  float k = 6.2831853 / wavelength;
  float phase = k * dot(p, dir) - speed * k * _Time;
  grad += dir * (amplitude * k * cos(phase));
  return amplitude * sin(phase);
}
void main() {
  vec2 p = v_WorldPos.xz;
  vec2 grad = vec2(0.0);
  float h = wave(p, normalize(vec2(1.0, 0.35)), 9.0, 1.6, 0.16, grad);
  h += wave(p, normalize(vec2(-0.45, 1.0)), 5.5, 1.2, 0.09, grad);
  h += wave(p, normalize(vec2(0.8, -0.6)), 3.1, 0.9, 0.05, grad);
  h += wave(p, normalize(vec2(-1.0, -0.2)), 1.7, 0.7, 0.025, grad);
  vec3 n = normalize(vec3(-grad.x, 1.0, -grad.y));
  vec3 toEye = normalize(u_CameraPos - v_WorldPos);
  float facing = clamp(dot(n, toEye), 0.0, 1.0);
  float fresnel = pow(1.0 - facing, 4.0);
  vec3 deep = _Color.rgb * v_Color.rgb;
  vec3 sky = mix(vec3(0.55, 0.7, 0.82), u_FogColor.rgb, 0.5);
  vec3 albedo = mix(deep, deep * 1.6 + vec3(0.02, 0.05, 0.06), smoothstep(-0.1, 0.25, h));
  vec3 c = pahpadLighting(albedo, n, v_WorldPos, v_ViewDepth);
  c = mix(c, sky * (u_Ambient + u_LightColor * 0.5), fresnel * 0.45);
  vec3 halfway = normalize(toEye - u_LightDir);
  float glint = pow(max(dot(n, halfway), 0.0), 160.0) * 1.1;
  c += u_LightColor * glint;
  c += vec3(0.85, 0.92, 0.95) * smoothstep(0.22, 0.3, h) * 0.12;
  o_Color = vec4(pahpadFog(c, length(v_WorldPos - u_CameraPos)), 1.0);
}
