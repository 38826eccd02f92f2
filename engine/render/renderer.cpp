/*
 * Turns the scene, its gizmos and its UI into a picture, either in an offscreen image or straight
 * in the window. Draw and DrawToWindow run Collect, which fills member lists with what is to be
 * drawn and sums them up in a byte signature; if that is unchanged the frame ends there, else
 * Paint draws from the lists. The lists point at live scene components, so Paint must follow its
 * Collect before the scene changes. GPU meshes are kept between frames. Everything that touches GL
 * needs the context current.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/render/gl_window.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/program_cache.h"
#include "engine/render/shader.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// A soft key light from the upper left, in front of the table, and a bright ambient: the
// flat, friendly look of a casual game.
const Vec3 kToLight = glm::normalize(Vec3(-0.35f, 0.55f, -0.75f));
constexpr float kAmbient = 0.6f;
constexpr float kDiffuse = 0.45f;
constexpr float kSpecular = 0.25f;
// Gizmo lines keep this width on screen, however far they are.
constexpr float kGizmoLinePixels = 2.0f;

// Light is worked out per vertex: the shapes are smooth enough for it, and it keeps the
// per-pixel work (all of it on the CPU with a software GL) to a single colour.
const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
uniform vec3 uLight;  // ambient, diffuse, specular
uniform float uUnlit;
uniform float uTwoSided;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  if (uTwoSided > 0.5 && dot(n, toEye) < 0.0) n = -n;
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 halfway = normalize(uToLight + toEye);
  float specular = pow(max(dot(n, halfway), 0.0), 48.0) * uLight.z;
  vec3 lit = uColor.rgb * (uLight.x + uLight.y * diffuse) + vec3(specular);
  vColor = vec4(mix(lit, uColor.rgb, uUnlit), uColor.a);
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Camera-facing quads: particles (round) and line bands (solid).
const char* kSpriteVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec3 aCorner;  // xy: -1..1 across the quad; z: 1 for a round particle
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A round particle keeps its full alpha up to 0.75 of the radius and fades to nothing at 1: at
// 0.875 half is left. The quad's corners, at about 1.41, are discarded. Line bands carry z = 0 and
// skip all this.
const char* kSpriteFragment = R"(
in vec4 vColor;
in vec3 vCorner;
out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (vCorner.z > 0.5) {
    float r = length(vCorner.xy);
    alpha *= 1.0 - smoothstep(0.75, 1.0, r);
    if (alpha <= 0.0) discard;
  }
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Ten floats per vertex: position, colour, corner. The attribute offsets set in the constructor
// and the divisions by 10 in the draw calls depend on this layout.
void PushSpriteVertex(std::vector<float>& v, const Vec3& p, const Color& c, float u, float w, float round) {
  v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, w, round});
}

// Two triangles a-b-c, a-c-d (quad corners in order around it).
void PushQuad(std::vector<float>& v, const Vec3 corners[4], const Color& c, float round) {
  // Corner coordinates run in the same order as `corners`, so a caller has to list its corners
  // around the quad, not across it. Each quad adds six vertices, 60 floats.
  const Vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i : {0, 1, 2, 0, 2, 3}) PushSpriteVertex(v, corners[i], c, uv[i].x, uv[i].y, round);
}

}  // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

// With a software GL every extra sample is paid for on the CPU, so multisampling is off there
// unless the options ask for it.
int DefaultSamples(std::string_view glRenderer) { return IsSoftwareRenderer(glRenderer) ? 0 : 4; }

// The options are copied rather than moved, because the order in which arguments are evaluated is
// not fixed and Fonts::Load reads them too.
Renderer::Renderer(bool es, RendererOptions options) : Renderer(es, options, Fonts::Load(options.fontFolders)) {}

// From here on only options_ may be read; the parameter has been moved from. The program cache is
// made before the shader and the UI painter, as both are handed a plain pointer to it.
Renderer::Renderer(bool es, RendererOptions options, Fonts fonts) : options_(std::move(options)), es_(es) {
  if (!options_.programCache.empty()) programs_ = std::make_unique<ProgramCache>(options_.programCache);
  lit_ = std::make_unique<Shader>(es_, kLitVertex, kLitFragment,
                                  std::initializer_list<const char*>{"aPosition", "aNormal"}, programs_.get());
  ui_ = std::make_unique<UiPainter>(es_, std::move(fonts), programs_.get());
  GLint maxSamples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int wanted = 0;
  if (options_.samples) {
    wanted = *options_.samples;
  } else {
    const GLubyte* name = gl::GetString(GL_RENDERER);
    wanted = DefaultSamples(name ? reinterpret_cast<const char*>(name) : "");
  }
  // The wish is cut down to what the driver offers: 4 wanted with a maximum of 2 gives 2.
  // EnsureTargets may still lower it to 0.
  samples_ = std::clamp(wanted, 0, std::max(maxSamples, 0));

  // One vertex array and buffer serve effects and gizmos alike, each refilling the buffer just
  // before drawing. The stride is 40 bytes, with position at byte 0, colour at 12 and corner at
  // 28; locations 0, 1 and 2 follow the order of the names in SpriteShader().
  gl::GenVertexArrays(1, &spriteVao_);
  gl::GenBuffers(1, &spriteVbo_);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizei stride = 10 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
  gl::BindVertexArray(0);
}

// The context has to be current still, since GL objects are deleted here and by the members
// destroyed afterwards.
Renderer::~Renderer() {
  for (auto& [key, m] : meshes_) Free(m);
  for (auto& [key, m] : generated_) Free(m.gpu);
  gl::DeleteBuffers(1, &spriteVbo_);
  gl::DeleteVertexArrays(1, &spriteVao_);
  FreeTargets();
}

void Renderer::AdoptGlyphAtlases(std::vector<BakedAtlas> atlases) { ui_->Adopt(std::move(atlases)); }

Shader& Renderer::SpriteShader() {
  // Built on first use: the first frames of most scenes have no sparks or lines, and every
  // shader built before the first frame delays it.
  if (!sprite_)
    sprite_ =
        std::make_unique<Shader>(es_, kSpriteVertex, kSpriteFragment,
                                 std::initializer_list<const char*>{"aPosition", "aColor", "aCorner"}, programs_.get());
  return *sprite_;
}

// Resetting the size to 0 makes the next EnsureTargets build new images, as Draw never asks for
// less than 1x1. Names that are 0 are skipped, so half-built targets can be freed as well.
void Renderer::FreeTargets() {
  for (Target* t : {&msaa_, &resolved_}) {
    if (t->fbo) gl::DeleteFramebuffers(1, &t->fbo);
    if (t->color) gl::DeleteRenderbuffers(1, &t->color);
    if (t->depth) gl::DeleteRenderbuffers(1, &t->depth);
    *t = {};
  }
  width_ = height_ = 0;
}

// Makes the offscreen images for a size and keeps them until the size changes. `resolved_` has one
// sample per pixel and is always made; `msaa_` exists only while samples_ is above 0. New images
// have undefined contents, which is why Draw forces a redraw whenever the size differs.
void Renderer::EnsureTargets(int width, int height) {
  if (width == width_ && height == height_ && resolved_.fbo) return;
  FreeTargets();
  auto make = [&](Target& t, int samples) {
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::GenRenderbuffers(1, &t.color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  if (samples_ > 0 && !make(msaa_, samples_)) {
    samples_ = 0;  // the driver refuses this many samples: go without
    FreeTargets();
  }
  // On failure the half-built images are freed before throwing and the stored size stays 0, so a
  // later call tries again.
  if (!make(resolved_, 0)) {
    FreeTargets();
    throw RenderError("cannot make an offscreen image of " + std::to_string(width) + "x" + std::to_string(height));
  }
  width_ = width;
  height_ = height;
}

// Interleaves position and normal, six floats per vertex, and so needs a normal for every
// position. A mesh without indices gets count 0, which DrawMeshes skips.
Renderer::GpuMesh Renderer::Upload(const MeshData& data) {
  GpuMesh m;
  std::vector<float> v;
  v.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const Vec3 &p = data.positions[i], &n = data.normals[i];
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  gl::GenVertexArrays(1, &m.vao);
  gl::BindVertexArray(m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::GenBuffers(1, &m.ibo);
  // The index buffer's binding is part of the vertex array's state, so it must be bound while
  // m.vao is bound; drawing later needs the vertex array alone.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  gl::BindVertexArray(0);
  m.count = static_cast<GLsizei>(data.indices.size());
  return m;
}

// Clears the names after deleting, so a second call, or one on an entry never filled, does
// nothing.
void Renderer::Free(GpuMesh& m) {
  if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  m = {};
}

// The cache holds only weak owners and so does not keep a mesh alive; this sweep, run at the start
// of each Collect, releases the GPU copies of those that are gone.
void Renderer::FreeGoneMeshes() {
  for (auto it = generated_.begin(); it != generated_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second.gpu);
      it = generated_.erase(it);
    } else {
      ++it;
    }
  }
}

// Generated meshes are cached by address with a revision. Other shapes are cached by MeshKey(), so
// renderers with equal keys share one upload, which stays until the renderer is destroyed. Call it
// with the context current, as a miss uploads at once.
const Renderer::GpuMesh& Renderer::MeshFor(const MeshRenderer& renderer) {
  if (renderer.shape == MeshShape::Mesh && renderer.mesh) {
    const std::shared_ptr<const Mesh>& mesh = renderer.mesh;
    GeneratedMesh& entry = generated_[mesh.get()];
    // An address alone is not enough: a new mesh may be allocated where a dead one lay. Neither
    // owner ordering before the other means both share one control block, so this is the very same
    // mesh. A fresh entry has an empty owner, counts as expired and is uploaded.
    const bool same = !entry.owner.expired() && !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner);
    if (!same || entry.revision != mesh->Revision() || !entry.gpu.vao) {
      Free(entry.gpu);
      entry.gpu = Upload(renderer.BuildMesh());  // flat normals, one per triangle
      entry.owner = mesh;
      entry.revision = mesh->Revision();
    }
    return entry.gpu;
  }
  const std::string key = renderer.MeshKey();
  auto it = meshes_.find(key);
  if (it == meshes_.end()) it = meshes_.emplace(key, Upload(renderer.BuildMesh())).first;
  return it->second;
}

void Renderer::CollectMeshes(Application& app, const Camera& camera) {
  solid_.clear();
  clear_.clear();
  for (MeshRenderer* r : app.FindObjectsOfType<MeshRenderer>()) {
    const Mat4 model = r->MeshMatrix();
    // The fourth column of the matrix is where the shape's own origin lands in the world, so depth
    // is measured to that point and not to the nearest surface.
    const float depth = camera.WorldToViewPoint(Vec3(model[3])).z;
    (r->color.a < 0.999f ? clear_ : solid_).push_back({r, model, depth});
  }
  // Farthest first, because blending needs what lies behind to be drawn already. Solid shapes need
  // no sorting: the depth test settles which one shows.
  std::sort(clear_.begin(), clear_.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
}

void Renderer::DrawMeshes(const Camera& camera) {
  lit_->Use();
  lit_->Set("uViewProjection", camera.ViewProjectionMatrix());
  lit_->Set("uToLight", kToLight);
  lit_->Set("uCameraPosition", camera.GetTransform().Position());
  lit_->Set("uLight", Vec3(kAmbient, kDiffuse, kSpecular));
  auto draw = [&](const MeshItem& item) {
    // A cache miss uploads here and leaves vertex array 0 bound, so the mesh is fetched before its
    // vertex array is bound below.
    const GpuMesh& m = MeshFor(*item.renderer);
    if (m.count == 0) return;
    const bool mesh = item.renderer->shape == MeshShape::Mesh;
    // Collider meshes may wind either way: draw both sides.
    if (mesh)
      gl::Disable(GL_CULL_FACE);
    else
      gl::Enable(GL_CULL_FACE);
    const Color& c = item.renderer->color;
    lit_->Set("uModel", item.model);
    // Normals take the inverse transpose so that they stay perpendicular under uneven scale.
    // Stretching x by 2 turns a slope's normal (1, 1, 0) into (0.5, 1, 0); the shader brings it
    // back to unit length.
    lit_->Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
    lit_->Set("uColor", Vec4(c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)));
    lit_->Set("uUnlit", item.renderer->unlit ? 1.0f : 0.0f);
    // With culling off the shader also has to turn normals towards the eye, or the back of a face
    // would be lit as if it were the front.
    lit_->Set("uTwoSided", mesh ? 1.0f : 0.0f);
    gl::BindVertexArray(m.vao);
    gl::DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
  };
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  for (const MeshItem& item : solid_) draw(item);
  // See-through shapes are still hidden by solid ones through the depth test, but write no depth,
  // so one of them cannot cut away another drawn after it.
  gl::Enable(GL_BLEND);
  gl::DepthMask(GL_FALSE);
  for (const MeshItem& item : clear_) draw(item);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(0);
}

// Builds particles and lines as world-space quads turned towards the camera. As the vertices are
// final here, Collect can put them into the signature as they are.
void Renderer::CollectEffects(Application& app, const Camera& camera) {
  spriteVertices_.clear();
  const Transform& eye = camera.GetTransform();
  const Vec3 right = eye.Right(), up = eye.Up(), eyePos = eye.Position(), forward = eye.Forward();
  for (ParticleSystem* ps : app.FindObjectsOfType<ParticleSystem>()) {
    for (const Particle& p : ps->Particles()) {
      const float half = ps->SizeOf(p) * 0.5f;
      const Color c = ps->ColorOf(p);
      if (half <= 0.0f || c.a <= 0.0f) continue;
      const Vec3 r = right * half, u = up * half;
      // The quad lies in the plane of the camera's right and up axes, its corners listed around it
      // as PushQuad needs.
      const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
      PushQuad(spriteVertices_, corners, c, 1.0f);
    }
  }
  for (LineRenderer* line : app.FindObjectsOfType<LineRenderer>()) {
    const float half = std::isfinite(line->width) ? std::fabs(line->width) * 0.5f : 0.0f;
    if (half <= 0.0f) continue;
    for (size_t i = 0; i + 1 < line->points.size(); ++i) {
      const Vec3 a = line->points[i], b = line->points[i + 1];
      // The band's width runs across both the segment and the line of sight, which turns its flat
      // side to the viewer. An orthographic view has one line of sight for all points; a
      // perspective one takes it from the segment's middle.
      const Vec3 toEye = camera.orthographic ? -forward : eyePos - (a + b) * 0.5f;
      Vec3 side = glm::cross(b - a, toEye);
      const float len = glm::length(side);
      // A segment of no length, or one pointing straight at the eye, has no sideways direction and
      // is skipped. The negated test drops NaN too.
      if (!(len > 1e-9f)) continue;
      side *= half / len;
      const Vec3 corners[4] = {a - side, b - side, b + side, a + side};
      PushQuad(spriteVertices_, corners, line->color, 0.0f);
    }
  }
}

void Renderer::DrawEffects(const Camera& camera) {
  if (spriteVertices_.empty()) return;
  // SpriteShader() has to come first: it builds sprite_, which the next line uses directly.
  SpriteShader().Use();
  sprite_->Set("uViewProjection", camera.ViewProjectionMatrix());
  gl::Enable(GL_BLEND);
  // The depth test stays on from Paint, so solid shapes hide effects, while effects do not hide
  // each other.
  gl::DepthMask(GL_FALSE);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(float)),
                 spriteVertices_.data(), GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVertices_.size() / 10));
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

void Renderer::CollectGizmos(Application& app, const Camera& camera, int height) {
  gizmoVertices_.clear();
  gizmoSpheres_.clear();
  const Gizmos* gizmos = Gizmos::Find(app);
  if (!gizmos || gizmos->Empty()) return;
  for (const GizmoSphere& s : gizmos->Spheres())
    if (!s.wire) gizmoSpheres_.push_back(s);
  const Transform& eye = camera.GetTransform();
  const Vec3 eyePos = eye.Position(), forward = eye.Forward();
  // World units per pixel: a constant for an orthographic view, else growing with the depth.
  const float perPixel = camera.orthographic
                             ? 2.0f * camera.orthographicSize / static_cast<float>(height)
                             : 2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / static_cast<float>(height);
  for (const GizmoLine& line : gizmos->Segments()) {
    const Vec3 a = line.from, b = line.to, mid = (a + b) * 0.5f;
    // The orthographic depth of 1 passes the test below and leaves the width unchanged when
    // multiplied in.
    const float depth = camera.orthographic ? 1.0f : camera.WorldToViewPoint(mid).z;
    if (!(depth > 0.0f)) continue;  // behind the camera
    const Vec3 toEye = camera.orthographic ? -forward : eyePos - mid;
    Vec3 side = glm::cross(b - a, toEye);
    const float len = glm::length(side);
    if (!(len > 1e-9f)) continue;
    // `side` is half the band's width: half of 2 pixels, times the units per pixel at this depth.
    // Dividing by len first takes out the cross product's own length.
    side *= kGizmoLinePixels * 0.5f * perPixel * depth / len;
    const Vec3 corners[4] = {a - side, b - side, b + side, a + side};
    PushQuad(gizmoVertices_, corners, line.color, 0.0f);
  }
}

void Renderer::DrawGizmos(const Camera& camera) {
  if (gizmoVertices_.empty() && gizmoSpheres_.empty()) return;
  // Over the scene: nothing hides a gizmo.
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::DepthMask(GL_FALSE);
  if (!gizmoSpheres_.empty()) {
    auto it = meshes_.find("sphere");  // the unit sphere that sphere renderers share
    // The mesh has radius 1, so scaling the model matrix by s.radius gives the wanted size.
    if (it == meshes_.end()) it = meshes_.emplace("sphere", Upload(mesh::Sphere(1.0f))).first;
    const GpuMesh& m = it->second;
    lit_->Use();
    lit_->Set("uViewProjection", camera.ViewProjectionMatrix());
    lit_->Set("uToLight", kToLight);
    lit_->Set("uCameraPosition", camera.GetTransform().Position());
    lit_->Set("uLight", Vec3(kAmbient, kDiffuse, kSpecular));
    // This shader is shared with DrawMeshes and uniforms keep their last value, so both switches
    // are set again here.
    lit_->Set("uUnlit", 1.0f);
    lit_->Set("uTwoSided", 0.0f);
    gl::Enable(GL_CULL_FACE);
    gl::BindVertexArray(m.vao);
    for (const GizmoSphere& s : gizmoSpheres_) {
      const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), s.center), Vec3(s.radius));
      lit_->Set("uModel", model);
      lit_->Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(model)));
      lit_->Set("uColor", Vec4(s.color.r, s.color.g, s.color.b, std::clamp(s.color.a, 0.0f, 1.0f)));
      gl::DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
    gl::Disable(GL_CULL_FACE);
  }
  if (!gizmoVertices_.empty()) {
    SpriteShader().Use();
    sprite_->Set("uViewProjection", camera.ViewProjectionMatrix());
    gl::BindVertexArray(spriteVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gizmoVertices_.size() * sizeof(float)),
                   gizmoVertices_.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(gizmoVertices_.size() / 10));
  }
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

// Gathers the frame and reports whether it has to be painted. On false the caller keeps the
// picture it has. Lists are cleared up front so that a scene without a camera draws no leftovers;
// its UI is still collected and drawn over the default background.
bool Renderer::Collect(Application& app, int height, bool force) {
  FreeGoneMeshes();
  Camera* camera = Camera::Main(app);
  camera_ = camera;
  background_ = camera ? camera->backgroundColor : kDefaultBackground;
  solid_.clear();
  clear_.clear();
  spriteVertices_.clear();
  gizmoVertices_.clear();
  gizmoSpheres_.clear();
  if (camera) {
    CollectMeshes(app, *camera);
    CollectEffects(app, *camera);
    CollectGizmos(app, *camera, height);
  }
  uiItems_ = UiSystem::Of(app).BuildDrawList();

  // A frame that would look exactly like the last one is not drawn again.
  std::string signature;
  auto add = [&signature](const void* data, size_t bytes) { signature.append(static_cast<const char*>(data), bytes); };
  add(&background_, sizeof background_);
  if (camera) {
    const Mat4 vp = camera->ViewProjectionMatrix();
    add(&vp, sizeof vp);
  }
  for (const auto* list : {&solid_, &clear_})
    for (const MeshItem& item : *list) {
      add(&item.model, sizeof item.model);
      add(&item.renderer->color, sizeof(Color));
      add(&item.renderer->unlit, sizeof(bool));
      signature += item.renderer->MeshKey();
    }
  add(spriteVertices_.data(), spriteVertices_.size() * sizeof(float));
  add(gizmoVertices_.data(), gizmoVertices_.size() * sizeof(float));
  for (const GizmoSphere& s : gizmoSpheres_) {
    add(&s.center, sizeof s.center);
    add(&s.radius, sizeof s.radius);
    add(&s.color, sizeof s.color);
  }
  for (const UiDrawItem& item : uiItems_) {
    add(&item.kind, sizeof item.kind);
    add(&item.rect, sizeof item.rect);
    add(&item.color, sizeof item.color);
    add(&item.cornerRadius, sizeof item.cornerRadius);
    // Stands for the texture by its id, with 0 for an item that has none.
    const uint64_t textureId = item.texture ? item.texture->Id() : 0;
    add(&textureId, sizeof textureId);
    add(item.uv, sizeof item.uv);
    add(&item.fontSize, sizeof item.fontSize);
    add(&item.alignment, sizeof item.alignment);
    add(&item.bold, sizeof item.bold);
    for (const TextRun& run : item.runs) {
      signature += run.text;
      // Marks the end of the text, so that its last characters cannot run into the numbers that
      // follow.
      signature.push_back('\0');
      // The style flags are packed into one number, a power of two each: bold and underlined gives
      // 1 + 4 = 5.
      const float numbers[7] = {
          run.color.r,
          run.color.g,
          run.color.b,
          run.color.a,
          run.size,
          run.offsetX,
          static_cast<float>(run.bold + 2 * run.italic + 4 * run.underline + 8 * run.subscript + 16 * run.superscript)};
      add(numbers, sizeof numbers);
    }
  }
  // Forced frames store their signature as well, so the next unforced one is compared with what
  // was really drawn last.
  if (!force && signature == lastSignature_) return false;
  lastSignature_ = std::move(signature);
  return true;
}

// Draws into whichever framebuffer and viewport the caller has bound, using the lists from the
// last Collect. Solid shapes come first, then see-through ones, effects, gizmos and at last the
// UI, which is drawn without a depth test.
void Renderer::Paint(int width, int height) {
  Camera* camera = camera_;
  // Our shapes wind counter-clockwise about their outward normals in a right-handed sense;
  // the camera's view (x right, y up, looking along +z) shows them clockwise.
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  // Alpha has its own factors so that the image stays opaque: alpha 0.5 over 1 gives 0.5 + 1 * 0.5
  // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (camera) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    DrawMeshes(*camera);
    DrawEffects(*camera);
    DrawGizmos(*camera);
    gl::Disable(GL_DEPTH_TEST);
  }
  ui_->Draw(uiItems_, width, height);
}

bool Renderer::Draw(Application& app, int width, int height, bool force) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Has to be decided before EnsureTargets, which overwrites the stored size. A redraw is also
  // forced when the last frame went straight to the window and the offscreen image is out of date.
  if (width != width_ || height != height_ || !imageCurrent_) force = true;
  EnsureTargets(width, height);
  if (!Collect(app, height, force)) return false;
  imageCurrent_ = true;
  windowCurrent_ = false;

  // Read after EnsureTargets, which may have set samples_ to 0.
  const Target& target = samples_ > 0 ? msaa_ : resolved_;
  gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(background_.r, background_.g, background_.b, 1.0f);
  // glClear leaves the depth buffer alone while depth writes are off.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Paint(width, height);

  if (samples_ > 0) {
    // Copying from a multisampled framebuffer to a plain one averages the samples. Both rectangles
    // must be the same size for that.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool Renderer::DrawToWindow(Application& app, int drawableWidth, int drawableHeight, int x, int y, int width,
                            int height, bool force) {
  // False means nothing was drawn or copied, so the caller can leave the window as it is.
  if (samples_ > 0) {
    // Multisampled: the image is drawn and resolved offscreen, then copied in.
    if (!Draw(app, width, height, force)) return false;
    Present(drawableWidth, drawableHeight, x, y);
    return true;
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Moving or resizing the picture inside the window forces a redraw, even when the scene itself
  // is unchanged.
  const int place[6] = {drawableWidth, drawableHeight, x, y, width, height};
  if (!windowCurrent_ || !std::equal(place, place + 6, windowPlace_)) force = true;
  if (!Collect(app, height, force)) return false;
  std::copy(place, place + 6, windowPlace_);
  windowCurrent_ = true;
  imageCurrent_ = false;  // the offscreen image no longer holds the last frame

  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, std::max(drawableWidth, 1), std::max(drawableHeight, 1));
  gl::ClearColor(background_.r, background_.g, background_.b, 1.0f);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // the bands beside the screen too
  gl::Viewport(x, y, width, height);
  Paint(width, height);
  return true;
}

// Copies the offscreen image pixel for pixel, without scaling, to (x, y) counted from the window's
// lower left corner. The clear before it fills the rest of the window with the background; with no
// image yet, that is all that shows.
void Renderer::Present(int drawableWidth, int drawableHeight, int x, int y) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, drawableWidth, drawableHeight);
  gl::ClearColor(background_.r, background_.g, background_.b, 1.0f);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  if (!resolved_.fbo) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.fbo);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl::BlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the offscreen image as RGBA, bottom row first, and its size; before any Draw that is 0x0
// and no bytes. Frames that DrawToWindow painted straight into the window are not in it.
std::vector<unsigned char> Renderer::ReadPixels(int& width, int& height) {
  width = width_;
  height = height_;
  std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (!resolved_.fbo) return pixels;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.fbo);
  // No padding between rows, so width * height * 4 bytes hold the image exactly.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

// Reads the window's own framebuffer, bands included. With a double-buffered window, call it
// before the buffers are swapped, as the back buffer's contents are undefined afterwards.
std::vector<unsigned char> Renderer::ReadPresented(int drawableWidth, int drawableHeight) {
  const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace engine
