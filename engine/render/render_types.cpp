/*
 * Ties each visual component class to its type name in the registry; a new component needs its own
 * Register line here.
 */
#include "engine/render/render_types.h"

#include "engine/data/reflection.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<LineRenderer>("LineRenderer");
}

}  // namespace engine
