#pragma once
// The orthographic camera of a scene. It sits at its transform's x and y (z is ignored for the
// picture) and shows orthographicSize world units above and below its centre.
//
// Screen points are output pixels with the origin at the top left and y growing downwards, the
// same space Renderer2D and the interface use. Their z is the world distance in front of the
// camera (world z - camera z), so ScreenToWorldPoint(WorldToScreenPoint(p)) == p.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_view.h"

class Camera : public Cloneable<Camera> {
 public:
  Camera();
  Camera(const Camera& o);
  ~Camera() override;

  bool orthographic = true;
  /// Half the visible height in world units.
  float orthographicSize = 7;
  /// Fills the output before anything is drawn.
  Color backgroundColor = Color::FromBytes(120, 190, 235);
  /// The tag that marks the main camera.
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  /// Cameras draw in increasing depth; the main one is the first tagged MAIN_CAMERA_TAG.
  int depth = 0;

  /// The first active camera tagged MAIN_CAMERA_TAG, else the first active camera; null if none.
  static Camera* main();
  /// Every active and enabled camera, in creation order.
  static std::vector<Camera*> allCameras();
  /// The same into a caller's vector (no allocation once it has grown).
  static void GetAllCameras(std::vector<Camera*>* out);

  /// Output size in pixels (the window's drawable or the offscreen target).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  /// Output pixels per world unit.
  float pixelsPerUnit() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// The world rectangle in view.
  Bounds viewBounds() const;
  /// The view for a renderer of the given output size.
  RenderView MakeView(Renderer2D* renderer, int outputWidth, int outputHeight) const;

 private:
  Vector2 center() const;
};
