/*
 * Supplies the GLSL text that GlResources::UseShader joins in front of a shader's vertex and
 * fragment sections. Each string starts with the version line, which GLSL wants first, so a
 * section must not bring its own. Attribute locations 0 to 3 match the layout written by
 * PrepareMesh, and 4 to 7 the matrix columns set in DrawInstanced. Uniforms that a shader leaves
 * unused may be dropped at linking; their location is then -1 and setting them does nothing. Those
 * declared in both stages must agree in type and precision, or the program does not link.
 */
#pragma once
// The declarations the GL renderer puts in front of every shader section.
namespace engine::gl_prelude {

// Attributes: position (vec4; meshes give xyz), normal, uv, colour, and the per-instance model
// matrix (locations 4 to 7). Built-in uniforms of the camera and the frame.
inline constexpr const char* kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec4 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform mat4 u_View;
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform float _Time;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
)";

// Float and sampler2DArrayShadow have no default precision in fragment shaders, hence the
// precision lines. The shadow function takes the first cascade whose split reaches viewDepth: with
// splits 10 and 30, depth 12 uses cascade 1, and depth 40 counts as lit. No division by w is
// needed, as the shadow matrices are orthographic. At strength 0.8 full shadow leaves 0.2 of the
// sunlight. Fog factor 1 means no fog: in mode 0 with start 10 and end 50, distance 30 gives 0.5.
// Linear depth maps 0 to the near plane and 1 to the far plane.
inline constexpr const char* kFragment = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2DArrayShadow;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Time;
uniform vec3 u_CameraPos;
uniform vec4 u_TexelSize;
uniform vec2 u_ZParams;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_AmbientGround;
uniform vec2 u_Tone;
uniform int u_ShadowOn;
uniform int u_ShadowSoft;
uniform int u_CascadeCount;
uniform float u_ShadowStrength;
uniform vec4 u_CascadeSplits;
uniform mat4 u_ShadowMatrix[4];
uniform highp sampler2DArrayShadow u_ShadowMap;
uniform int u_FogOn;
uniform int u_FogMode;
uniform vec4 u_FogColor;
uniform vec3 u_FogParams;
uniform int u_ReceiveShadows;

float pahpadShadow(vec3 worldPos, vec3 normal, float viewDepth) {
  if (u_ShadowOn == 0 || u_ReceiveShadows == 0) return 1.0;
  int cascade = -1;
  for (int i = 0; i < 4; ++i) {
    if (i < u_CascadeCount && viewDepth <= u_CascadeSplits[i]) { cascade = i; break; }
  }
  if (cascade < 0) return 1.0;
  mat4 m = u_ShadowMatrix[cascade];
  float texel = 1.0 / float(textureSize(u_ShadowMap, 0).x);
  // One texel of this cascade in world units: the matrix's first row maps the cascade's width, in
  // any direction of the sun, onto 0..1.
  float texelWorld = texel / length(vec3(m[0][0], m[1][0], m[2][0]));
  // Normal offset, so that a lit surface never shadows itself (acne): a texel spans the most depth
  // along the light where the light grazes the surface, so the offset grows there.
  float cosLight = clamp(dot(normal, -u_LightDir), 0.0, 1.0);
  float sinLight = sqrt(1.0 - cosLight * cosLight);
  vec3 p = worldPos + normal * (texelWorld * (1.0 + 2.0 * sinLight));
  vec4 sc = m * vec4(p, 1.0);
  if (sc.x < 0.0 || sc.x > 1.0 || sc.y < 0.0 || sc.y > 1.0 || sc.z > 1.0) return 1.0;
  float z = sc.z - 0.0015;
  float lit;
  if (u_ShadowSoft == 1) {
    lit = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += texture(u_ShadowMap, vec4(sc.xy + vec2(x, y) * texel * 1.5, float(cascade), z));
    lit /= 9.0;
  } else {
    // Hard shadows keep a sharp edge but no stair-steps: four filtered taps half a texel apart
    // on a rotated grid ramp the edge over about a texel.
    lit = 0.25 * (texture(u_ShadowMap, vec4(sc.xy + vec2(-0.25, -0.75) * texel, float(cascade), z)) +
                  texture(u_ShadowMap, vec4(sc.xy + vec2(0.75, -0.25) * texel, float(cascade), z)) +
                  texture(u_ShadowMap, vec4(sc.xy + vec2(0.25, 0.75) * texel, float(cascade), z)) +
                  texture(u_ShadowMap, vec4(sc.xy + vec2(-0.75, 0.25) * texel, float(cascade), z)));
  }
  return mix(1.0, lit, u_ShadowStrength);
}

vec3 pahpadLighting(vec3 albedo, vec3 normal, vec3 worldPos, float viewDepth) {
  vec3 n = normalize(normal);
  float ndl = max(dot(n, -u_LightDir), 0.0);
  float shadow = ndl > 0.0 ? pahpadShadow(worldPos, n, viewDepth) : 1.0;
  vec3 ambient = mix(u_AmbientGround, u_Ambient, n.y * 0.5 + 0.5);
  vec3 c = albedo * (ambient + u_LightColor * ndl * shadow) * u_Tone.y;
  if (u_Tone.x > 0.5) {
    // Filmic shoulder (Narkowicz's fit of the ACES curve): dark and middle tones keep their
    // contrast, highlights approach white instead of clipping.
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  }
  return c;
}

vec3 pahpadFog(vec3 color, float distance) {
  if (u_FogOn == 0) return color;
  float f;
  if (u_FogMode == 0) f = clamp((u_FogParams.z - distance) / max(u_FogParams.z - u_FogParams.y, 1e-4), 0.0, 1.0);
  else if (u_FogMode == 1) f = exp(-u_FogParams.x * distance);
  else { float d = u_FogParams.x * distance; f = exp(-d * d); }
  return mix(u_FogColor.rgb, color, clamp(f, 0.0, 1.0));
}

// Scene depth (0..1 from the depth texture) to distance along the view axis.
float pahpadLinearDepth(float d) {
  float n = u_ZParams.x, f = u_ZParams.y;
  float z = d * 2.0 - 1.0;
  return 2.0 * n * f / ((f + n) - z * (f - n));
}
)";

}  // namespace engine::gl_prelude
