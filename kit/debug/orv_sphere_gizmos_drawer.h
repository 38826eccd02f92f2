#pragma once
// Draws a sphere of `radius` around this object: a wire sphere (the default) or a solid one.
// A radius of 0 (the default) or less draws nothing. The sphere is always centred on the
// object: every draw copies the object's world position into Center first.
//
//   {"type": "OrvSphereGizmosDrawer", "radius": 0.45, "color": "#00FF00", "isWireframe": true}

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "kit/debug/orv_gizmos_drawer_base.h"

class OrvSphereGizmosDrawer : public OrvGizmosDrawerBase {
 public:
  bool IsWireframe() const { return _isWireframe; }
  void SetIsWireframe(bool value) { _isWireframe = value; }
  engine::Color Color() const { return _color; }
  void SetColor(engine::Color value) { _color = value; }
  engine::Vec3 Center() const { return _center; }
  void SetCenter(engine::Vec3 value) { _center = value; }
  float Radius() const { return _radius; }
  void SetRadius(float value) { _radius = value; }

  void OnGizmos() override;
  // A wire sphere when IsWireframe, else a solid one, in the layer's current colour.
  virtual void DrawSphere(engine::Vec3 center, float radius);

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvGizmosDrawerBase>()
        .Field("isWireframe", &OrvSphereGizmosDrawer::_isWireframe)
        .Field("color", &OrvSphereGizmosDrawer::_color)
        .Field("center", &OrvSphereGizmosDrawer::_center)
        .Field("radius", &OrvSphereGizmosDrawer::_radius);
  }

 protected:
  bool _isWireframe = true;
  engine::Color _color{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Vec3 _center{0.0f};
  float _radius = 0.0f;
};
