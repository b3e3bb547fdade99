// Digital glitch: horizontal bands shift sideways, colour channels split and lines drop out, more
// and more often as intensity rises from 0 to 1. _Seed changes every frame.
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
uniform float intensity;
uniform float _Seed;
in vec2 v_UV;
out vec4 o_Color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  float t = floor(_Seed * 24.0);
  float band = floor(v_UV.y * 32.0);
  float h = hash(vec2(band, t));
  float shift = h < intensity * 0.6 ? (hash(vec2(t, band + 7.0)) - 0.5) * 0.25 * intensity : 0.0;
  float jitter = (hash(vec2(floor(v_UV.y * u_TexelSize.w * 0.5), t)) - 0.5) * 0.01 * intensity;
  vec2 uv = vec2(v_UV.x + shift + jitter, v_UV.y);
  float split = 0.015 * intensity;
  vec3 c;
  c.r = texture(_MainTex, vec2(uv.x + split, uv.y)).r;
  c.g = texture(_MainTex, uv).g;
  c.b = texture(_MainTex, vec2(uv.x - split, uv.y)).b;
  float drop = hash(vec2(band * 3.0, t + 1.0)) < intensity * 0.15 ? 0.3 : 1.0;
  o_Color = vec4(c * drop, 1.0);
}
