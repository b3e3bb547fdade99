// Depth only, from the sun's view, for the shadow cascades.
#cull off
#vertex
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position.xyz, 1.0));
}
#fragment
void main() {}
