#pragma once
// Draws the next battle's sky, backdrop and ground into the art library while the preload scene
// is on screen, one picture a frame, so that the battle comes in without rasterising them.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

class BattleArtPreparer : public Component {
 public:
  /// The battle to prepare; GlobalManager::levelToLoad when empty at Start.
  std::string battle;

  void Start() override;
  void Update() override;

  /// Whether every picture has been drawn (or there is nothing to draw).
  bool done() const { return listed_ && next_ >= steps_.size(); }

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  bool listed_ = false;
  bool firstFrame_ = true;
};
