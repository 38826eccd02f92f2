#pragma once
// Draws one application's frame with OpenGL ES 3 (a context must be current): the main
// camera's view of the lit 3D scene (MeshRenderer), the particles (ParticleSystem) and lines
// (LineRenderer), the gizmo layer over them (Gizmos, when the application has one), then the
// UI on top (UiSystem::BuildDrawList). Draw makes the image in an offscreen framebuffer
// (multisampled when asked for and the driver allows) of the screen's size, for a PNG
// (ReadPixels) or a window (Present); DrawToWindow draws into the window, directly when the
// picture is not multisampled.
//
// The 3D pass uses Camera::ViewProjectionMatrix() unchanged, so a world point lands on exactly
// the pixel Camera::WorldToScreenPoint gives for it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/debug/gizmos.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/gl_api.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Application;
class Camera;
class UiPainter;
struct BakedAtlas;
class MeshRenderer;
class ProgramCache;
class Shader;
class Mesh;
struct MeshData;

// True for the GL_RENDERER string of a software rasteriser (Mesa's llvmpipe, softpipe, swrast),
// where every sample is drawn by the CPU.
bool IsSoftwareRenderer(std::string_view glRenderer);
// The multisampling a renderer takes when none is asked for: 4 where a GPU draws, 0 on a
// software rasteriser.
int DefaultSamples(std::string_view glRenderer);

struct RendererOptions {
  // Multisampling (0 for none); fewer if the driver offers fewer. Unset: DefaultSamples of the
  // context's renderer.
  std::optional<int> samples;
  // Folders searched for the fonts before the system's (the game passes <assets>/fonts).
  std::vector<std::filesystem::path> fontFolders;
  // A folder for the linked shader programs (ProgramCache), so that later runs build none from
  // source; empty for none.
  std::filesystem::path programCache;
};

class Renderer {
 public:
  // The colour behind everything when there is no camera.
  static constexpr Color kDefaultBackground{0.93f, 0.94f, 0.98f, 1.0f};

  // Throws RenderError when a shader does not build or no font is found.
  Renderer(bool es, RendererOptions options = {});
  // With fonts read already (Fonts::Load, on any thread); options.fontFolders is not read again.
  Renderer(bool es, RendererOptions options, Fonts fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the application's current state into an image of width x height pixels. A frame
  // that would look exactly like the last one is skipped (false; the image stays) unless forced.
  bool Draw(Application& app, int width, int height, bool force = false);
  // Copies the last image into the default framebuffer (the window) at (x, y), clearing the
  // rest of a drawable of drawableWidth x drawableHeight with the image's background.
  void Present(int drawableWidth, int drawableHeight, int x, int y);
  // Draws the frame into the default framebuffer (the window's back buffer): the screen of
  // width x height at (x, y) of a drawable of drawableWidth x drawableHeight, the rest cleared
  // with the background. Without multisampling it draws there directly, with no copy (on a
  // software renderer a full-screen copy costs as much as a frame and its own shader build);
  // with it, through the image and Present. A frame that would look exactly like the last one
  // is skipped (false) unless forced: force it when the window lost its picture (exposed) or
  // after a swap that is to be followed by a read of the window.
  bool DrawToWindow(Application& app, int drawableWidth, int drawableHeight, int x, int y, int width, int height,
                    bool force = false);
  // The last image as RGBA, the bottom row first; width and height are set.
  std::vector<unsigned char> ReadPixels(int& width, int& height);
  // What Present or DrawToWindow put into the default framebuffer (the window's back buffer,
  // before the swap).
  std::vector<unsigned char> ReadPresented(int drawableWidth, int drawableHeight);
  int Samples() const { return samples_; }
  // Glyph atlases baked ahead (BakeAtlasesFor, with the fonts of options.fontFolders): the text
  // they cover is drawn without baking at its first frame.
  void AdoptGlyphAtlases(std::vector<BakedAtlas> atlases);
  // GPU copies of meshes held now: one per primitive shape in use and one per CPU mesh (a CPU
  // mesh's copy is freed at the first Draw after the mesh is gone).
  size_t GpuMeshCount() const { return meshes_.size() + generated_.size(); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
  };
  // Gathers what the frame shows; false when it would look exactly like the last one (unless forced).
  bool Collect(Application& app, int height, bool force);
  // Draws what Collect gathered into the bound framebuffer, in the viewport already set.
  void Paint(int width, int height);
  Shader& SpriteShader();
  void EnsureTargets(int width, int height);
  void FreeTargets();
  const GpuMesh& MeshFor(const MeshRenderer& renderer);
  GpuMesh Upload(const MeshData& data);
  static void Free(GpuMesh& m);
  void FreeGoneMeshes();
  struct MeshItem {
    const MeshRenderer* renderer;
    Mat4 model;
    float depth;  // along the view
  };
  void CollectMeshes(Application& app, const Camera& camera);
  void CollectEffects(Application& app, const Camera& camera);
  void DrawMeshes(const Camera& camera);
  void DrawEffects(const Camera& camera);
  // The gizmo layer: lines and wire circles as bands a few pixels wide, solid spheres unlit.
  void CollectGizmos(Application& app, const Camera& camera, int height);
  void DrawGizmos(const Camera& camera);

  RendererOptions options_;
  std::unique_ptr<ProgramCache> programs_;  // null without options.programCache
  bool es_;
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  Target msaa_, resolved_;
  Color background_ = kDefaultBackground;
  std::unique_ptr<Shader> lit_, sprite_;
  std::unordered_map<std::string, GpuMesh> meshes_;  // primitive shapes and collider meshes, by MeshKey
  // CPU meshes, by address; `owner` tells a live mesh from a new one at a freed mesh's address.
  struct GeneratedMesh {
    std::weak_ptr<const Mesh> owner;
    uint64_t revision = 0;
    GpuMesh gpu;
  };
  std::unordered_map<const Mesh*, GeneratedMesh> generated_;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  std::vector<float> spriteVertices_;
  std::vector<MeshItem> solid_, clear_;  // solid in scene order; see-through far to near
  std::vector<UiDrawItem> uiItems_;
  std::vector<float> gizmoVertices_;
  std::vector<GizmoSphere> gizmoSpheres_;
  std::string lastSignature_;
  Camera* camera_ = nullptr;  // of the frame being drawn (Collect to Paint)
  // Which of the offscreen image and the window holds the last frame drawn; the window's place.
  bool imageCurrent_ = false, windowCurrent_ = false;
  int windowPlace_[6] = {};
  std::unique_ptr<UiPainter> ui_;
};

}  // namespace engine
