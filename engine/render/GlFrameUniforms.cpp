/*
 * Uploads the values that a frame's shaders share into one program, from the camera given and from
 * what Begin stored. glUniform writes to the program in use, so p must be the current one. Begin
 * has to come first, as settings_ starts out null, and the settings and sun it was given must live
 * until the last Send, since only their addresses are kept.
 */
#include "engine/render/GlFrameUniforms.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShadowPass.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {

using namespace gl_backend;

void GlFrameUniforms::Send(Program& p, const Camera& cam) const {
  Mat4 view = cam.worldToCameraMatrix();
  Mat4 vp = cam.projectionMatrix() * view;
  glUniformMatrix4fv(p.Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniformMatrix4fv(p.Uniform("u_View"), 1, GL_FALSE, glm::value_ptr(view));
  Mat4 inv = glm::inverse(vp);
  glUniformMatrix4fv(p.Uniform("u_InvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  Vec3 cp = cam.transform().position();
  glUniform3f(p.Uniform("u_CameraPos"), cp.x, cp.y, cp.z);
  glUniform1f(p.Uniform("_Time"), static_cast<float>(time_));
  glUniform2f(p.Uniform("u_ZParams"), cam.nearClipPlane, cam.farClipPlane);
  // Size of one pixel, then size in pixels: 800 by 400 gives 0.00125, 0.0025, 800, 400.
  glUniform4f(p.Uniform("u_TexelSize"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_),
              static_cast<float>(width_), static_cast<float>(height_));
  const RenderSettings& rs = *settings_;
  // Without a sun the light is black, and the direction is still a unit vector.
  Vec3 dir(0, -1, 0);
  Vec3 lc(0);
  if (sun_) {
    dir = sun_->transform().forward();
    lc = Vec3(sun_->color.r, sun_->color.g, sun_->color.b) * sun_->intensity;
  }
  glUniform3f(p.Uniform("u_LightDir"), dir.x, dir.y, dir.z);
  glUniform3f(p.Uniform("u_LightColor"), lc.x, lc.y, lc.z);
  glUniform3f(p.Uniform("u_Ambient"), rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
  // With the hemisphere off both ambient colours are equal, so the light is even from above and
  // below.
  const Color& ground = rs.hemisphereAmbient ? rs.ambientGroundLight : rs.ambientLight;
  glUniform3f(p.Uniform("u_AmbientGround"), ground.r, ground.g, ground.b);
  glUniform2f(p.Uniform("u_Tone"), rs.toneCurve ? 1.0f : 0.0f, rs.exposure);
  shadows_.SetUniforms(p);
  glUniform1i(p.Uniform("u_FogOn"), rs.fog ? 1 : 0);
  glUniform1i(p.Uniform("u_FogMode"), static_cast<int>(rs.fogMode));
  glUniform4f(p.Uniform("u_FogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fogColor.a);
  glUniform3f(p.Uniform("u_FogParams"), rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
  // A default; the camera pass overwrites it for each run of objects.
  glUniform1i(p.Uniform("u_ReceiveShadows"), 1);
}

}  // namespace engine
