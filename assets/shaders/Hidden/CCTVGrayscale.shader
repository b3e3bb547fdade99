// The grey surveillance look: luminance with a contrast lift, faint scan lines and a darkened rim,
// as a distant security camera's feed.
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
  g = clamp((g - 0.5) * 1.25 + 0.45, 0.0, 1.0);
  // One darker line every third pixel row.
  float line = mod(floor(gl_FragCoord.y), 3.0) < 1.0 ? 0.9 : 1.0;
  vec2 d = v_UV - 0.5;
  float rim = 1.0 - 0.9 * dot(d, d);
  o_Color = vec4(vec3(g * line * rim), 1.0);
}
