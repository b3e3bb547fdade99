// Depth-based blur: sharp within _FocusRange around _FocusDistance, blurring faster outside it
// the larger _FocusFalloff is, blended over the sharp image by _BlurAlpha.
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
uniform sampler2D _CameraDepthTexture;
uniform float _FocusDistance;
uniform float _FocusRange;
uniform float _FocusFalloff;
uniform float _BlurAlpha;
in vec2 v_UV;
out vec4 o_Color;
const int kTaps = 16;
void main() {
  vec4 sharp = texture(_MainTex, v_UV);
  float depth = pahpadLinearDepth(texture(_CameraDepthTexture, v_UV).r);
  float outside = max(abs(depth - _FocusDistance) - 0.5 * _FocusRange, 0.0);
  float coc = clamp(outside * _FocusFalloff * 0.05, 0.0, 1.0);
  float radius = coc * 0.012 * u_TexelSize.w;
  vec3 sum = sharp.rgb;
  float weight = 1.0;
  for (int i = 0; i < kTaps; ++i) {
    float a = float(i) * 2.39996;
    float r = sqrt((float(i) + 0.5) / float(kTaps)) * radius;
    vec2 uv = v_UV + vec2(cos(a), sin(a)) * r * u_TexelSize.xy;
    sum += texture(_MainTex, uv).rgb;
    weight += 1.0;
  }
  vec3 blurred = sum / weight;
  o_Color = vec4(mix(sharp.rgb, blurred, clamp(_BlurAlpha, 0.0, 1.0) * coc), 1.0);
}
