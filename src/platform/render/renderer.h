#pragma once
// Base of the world renderers (sprites, line strips, spline shapes, particles). Each one says
// where it sits in the draw order and which world box it covers; the render system draws the
// ones in view, sorted by sorting layer, then sortingOrder, then creation.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
// Renderer users nearly always reach them with GetComponent, whose body lives here.
#include "platform/core/game_object.h"
#include "platform/render/bounds.h"
#include "platform/render/render_view.h"

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& o);
  ~Renderer() override;

  /// A name from SortingLayers; an unknown name draws as "Default".
  std::string sortingLayerName = "Default";
  /// Higher draws later within the layer.
  int sortingOrder = 0;

  /// World box the drawing covers; empty when there is nothing to draw.
  virtual Bounds bounds() const = 0;
  /// Draws in output pixels through the camera's view.
  virtual void Draw(const RenderView& view) = 0;

  /// In view of at least one camera at the last visibility check.
  bool isVisible() const { return visible_; }
  /// Position of sortingLayerName in the layer table ("Default" when unknown).
  int sortingLayerIndex() const;
  /// Increases with every renderer made; the last tie-break of the draw order.
  uint64_t creationIndex() const { return creation_; }

  /// The next number of the shared creation sequence (renderers and sorting groups).
  static uint64_t TakeCreationIndex();
  /// Every renderer that exists, attached or not.
  static const std::vector<Renderer*>& all();

 private:
  friend class RenderSystem;
  bool visible_ = false;
  uint64_t creation_ = 0;
  mutable std::string cachedName_;
  mutable int cachedVersion_ = -1;
  mutable int cachedIndex_ = 0;
};
