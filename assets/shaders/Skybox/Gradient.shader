// A sky material with its own three colours (_TopColor, _HorizonColor, _GroundColor).
#cull off
#zwrite off
#vertex
out vec2 v_NDC;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_NDC = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
#fragment
uniform mat4 u_InvViewProj;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
in vec2 v_NDC;
out vec4 o_Color;
void main() {
  vec4 far = u_InvViewProj * vec4(v_NDC, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_CameraPos);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(clamp(y, 0.0, 1.0), 0.6))
                    : mix(_HorizonColor.rgb, _GroundColor.rgb, clamp(-y * 4.0, 0.0, 1.0));
  o_Color = vec4(c, 1.0);
}
