/*
 * Frames the player's tank, together with the nearest enemy in range, by moving and zooming the
 * camera. On each fixed step Target describes the scene as a Shot, ZoomFor tries ever wider views,
 * and Frame searches a grid of centres for each, using RowCheck to test them. Target also leaves
 * its zoom in targetZoom_, so it has to run before zoom_ is eased. FitView then turns zoom_ into
 * the camera's size.
 */
#include "battle/world/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/world/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

Vector3 CameraFollow::TargetFor(Vector3 tank) {
  return {tank.x + OFFSET_X, tank.y + OFFSET_Y, CAMERA_Z};
}

Vector2 CameraFollow::Plain(Vector2 tank, Vector2 halfView) {
  // A half height of 9 is 2 above the base, so the camera rises by 1 more unit; at 7 or less there
  // is no lift.
  float lift = TALL_VIEW_LIFT * std::max(0.0f, halfView.y - BASE_HALF_HEIGHT);
  return {tank.x + OFFSET_X, tank.y + OFFSET_Y + lift};
}

float CameraFollow::ViewHalfHeight(float aspect) {
  if (aspect <= 0) return BASE_HALF_HEIGHT;
  // An aspect of 0.5 needs 9.33 / 0.5 = 18.67 to keep the minimum width, while 16:9 would need
  // only 5.25 and so gets the base 7.
  return std::max(BASE_HALF_HEIGHT, MIN_HALF_WIDTH / aspect);
}

namespace {
// Whether boxes in a shot are clear, taken apart for the framing search: what depends on the
// camera's height is worked out once per row of candidates, so each candidate only adds its x.
struct RowCheck {
  Vector2 view;
  // This and hudInRow point into the caller's data, so the shot and its HUD rectangles must
  // outlive the checks made on them.
  const CameraFollow::Shot* shot = nullptr;
  struct Box {
    Vector2 point, half;
    float y = 0, height = 0;
    std::vector<const Rect*> hudInRow;  // the HUD rectangles this box meets in y
  } boxes[2];
  int count = 0;

  void Start(const CameraFollow::Shot& s) {
    shot = &s;
    view = {2 * s.halfView.x, 2 * s.halfView.y};
    count = 0;
  }
  // There is room for two boxes and no bounds check, so call this at most twice after each Start.
  void Add(Vector2 point, Vector2 half) {
    boxes[count].point = point;
    boxes[count].half = half;
    ++count;
  }
  /// False when a box leaves the view in y on this row: then no candidate of it is clear.
  bool StartRow(float cameraY) {
    for (int i = 0; i < count; ++i) {
      Box& b = boxes[i];
      // The box in fractions of the view.
      b.y = (b.point.y - b.half.y - (cameraY - shot->halfView.y)) / view.y;
      b.height = 2 * b.half.y / view.y;
      if (b.y < 0 || b.y + b.height > 1) return false;
      b.hudInRow.clear();
      for (const Rect& r : shot->hud)
        if (b.y < r.y + r.height && r.y < b.y + b.height) b.hudInRow.push_back(&r);
    }
    return true;
  }
  // Relies on the y, height and hudInRow that StartRow stored, so it holds only for the row
  // started last and only if StartRow returned true.
  bool Clear(float cameraX) const {
    for (int i = 0; i < count; ++i) {
      const Box& b = boxes[i];
      float x = (b.point.x - b.half.x - (cameraX - shot->halfView.x)) / view.x;
      float width = 2 * b.half.x / view.x;
      if (x < 0 || x + width > 1) return false;
      for (const Rect* r : b.hudInRow)
        if (x < r->x + r->width && r->x < x + width) return false;
    }
    return true;
  }
};
}  // namespace

bool CameraFollow::Clear(const Shot& shot, Vector2 camera, Vector2 point, Vector2 halfExtent) {
  if (shot.halfView.x <= 0 || shot.halfView.y <= 0) return false;
  RowCheck check;
  check.Start(shot);
  check.Add(point, halfExtent);
  return check.StartRow(camera.y) && check.Clear(camera.x);
}

Vector2 CameraFollow::Frame(const Shot& shot, bool* fitted) {
  Vector2 plain = Plain(shot.tank, shot.halfView);
  if (fitted) *fitted = true;
  if (!shot.hasEnemy) return plain;
  // The centres that hold both boxes inside the view; nothing fits when they are none.
  const Vector2 t = TANK_HALF_EXTENT, e = ENEMY_HALF_EXTENT;
  const Vector2 v = shot.halfView;
  // Each box limits the centre from both sides, and these are the tightest limits. With the tank
  // at x 0, an enemy at 10 and a half width of 9.33, the centre may lie from 3.67 to 7.13; an
  // enemy at 16 raises the lower limit to 9.67 and leaves no room.
  const float loX = std::max(shot.tank.x + t.x, shot.enemy.x + e.x) - v.x;
  const float hiX = std::min(shot.tank.x - t.x, shot.enemy.x - e.x) + v.x;
  const float loY = std::max(shot.tank.y + t.y, shot.enemy.y + e.y) - v.y;
  const float hiY = std::min(shot.tank.y - t.y, shot.enemy.y - e.y) + v.y;
  if (fitted) *fitted = false;
  if (loX > hiX || loY > hiY) return plain;
  if (shot.halfView.x <= 0 || shot.halfView.y <= 0) return plain;
  // Kept between calls so its vectors can reuse their storage. Start and StartRow replace the
  // pointers of the previous shot before anything reads them.
  thread_local RowCheck check;
  check.Start(shot);
  check.Add(shot.tank, TANK_HALF_EXTENT);
  check.Add(shot.enemy, ENEMY_HALF_EXTENT);
  // Steps outwards from the plain framing, level first; a row stops at its first fit, and rows
  // further off than the best fit so far cannot beat it.
  const int stepsX = static_cast<int>(std::ceil(2 * shot.halfView.x / FRAMING_STEP));
  // The search reaches half a view height up or down, but a full view width to either side.
  const int stepsY = static_cast<int>(std::ceil(shot.halfView.y / FRAMING_STEP));
  float best = -1;
  Vector2 found = plain;
  for (int iy = 0; iy <= 2 * stepsY; ++iy) {
    int row = (iy + 1) / 2 * (iy % 2 ? -1 : 1);  // 0, -1, 1, -2, 2, ...
    float dy = static_cast<float>(row) * FRAMING_STEP;
    if (best >= 0 && dy * dy >= best) continue;
    if (plain.y + dy < loY || plain.y + dy > hiY) continue;
    if (!check.StartRow(plain.y + dy)) continue;
    for (int ix = 0; ix <= 2 * stepsX; ++ix) {
      int col = (ix + 1) / 2 * (ix % 2 ? 1 : -1);  // 0, 1, -1, 2, -2, ...
      float dx = static_cast<float>(col) * FRAMING_STEP;
      float d = dx * dx + dy * dy;
      // Distance only grows along a row, so nothing later in it can win. An equal distance loses
      // too, which leaves ties to the candidate tried first.
      if (best >= 0 && d >= best) break;
      // Columns alternate between right and left, so one outside the limits says nothing about the
      // next; hence the loop goes on.
      if (plain.x + dx < loX || plain.x + dx > hiX) continue;
      if (check.Clear(plain.x + dx)) {
        best = d;
        found = {plain.x + dx, plain.y + dy};
        break;
      }
    }
  }
  if (fitted) *fitted = best >= 0;
  return found;
}

float CameraFollow::ZoomFor(Shot shot, Vector2* at) {
  Vector2 base = shot.halfView;
  // Rounding keeps a small float error from dropping the last step: 0.6 / 0.1 gives 6, so seven
  // zooms from 1 to 1.6 are tried.
  const int steps = static_cast<int>(std::lround((MAX_ZOOM - 1) / ZOOM_STEP));
  for (int i = 0; i <= steps; ++i) {
    float zoom = 1 + static_cast<float>(i) * ZOOM_STEP;
    shot.halfView = base * zoom;
    bool fitted = false;
    Vector2 c = Frame(shot, &fitted);
    if (fitted) {
      if (at) *at = c;
      return zoom;
    }
  }
  // The fallback uses the unwidened view, so its lift does not grow with the zoom.
  if (at) *at = Plain(shot.tank, base);
  return MAX_ZOOM;
}

void CameraFollow::Follow(Transform* tank) {
  // Set before enabling, because OnEnable reads playerTank to make its jump.
  playerTank = tank;
  SetEnabled(true);
}

void CameraFollow::StopFollowing() {
  SetEnabled(false);
}

void CameraFollow::FitView() {
  if (auto* camera = GetComponent<Camera>())
    camera->orthographicSize = ViewHalfHeight(camera->aspect()) * zoom_;
}

Vector3 CameraFollow::Target() {
  Vector3 tank = playerTank->position();
  Shot shot;
  shot.tank = {tank.x, tank.y};
  // Reset on each call, so the view eases back to normal once no enemy is in range.
  targetZoom_ = 1;
  auto* camera = GetComponent<Camera>();
  if (!camera) return TargetFor(tank);
  float half = ViewHalfHeight(camera->aspect());
  // Built at zoom 1 rather than from the current zoom_, so the easing in progress does not affect
  // which enemy counts or which zoom is chosen.
  shot.halfView = {half * camera->aspect(), half};

  // The nearest enemy in or just outside the plain framing's view.
  float plainX = tank.x + OFFSET_X;
  float nearest = -1;
  for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::ENEMY_MAIN)) {
    Vector3 p = enemy->transform()->position();
    // Range is measured from the plain camera centre, but nearness from the tank. With the tank at
    // x 0 and a half width of 9.33, enemies from -5.33 to 17.33 count.
    if (std::fabs(p.x - plainX) > shot.halfView.x + ENEMY_RANGE_MARGIN) continue;
    float d = std::fabs(p.x - tank.x);
    if (nearest < 0 || d < nearest) {
      nearest = d;
      shot.hasEnemy = true;
      shot.enemy = {p.x, p.y};
    }
  }
  if (!shot.hasEnemy) {
    Vector2 c = Plain(shot.tank, shot.halfView);
    return {c.x, c.y, CAMERA_Z};
  }

  hudRects_.clear();
  Canvas* laidOut = nullptr;
  for (const Ref<RectTransform>& area : hudAreas) {
    if (!area || !area->gameObject()->activeInHierarchy()) continue;
    Canvas* canvas = area->GetComponentInParent<Canvas>();
    // The canvas lays itself out before it draws; the framing may come first.
    if (canvas && canvas != laidOut) {
      canvas->Refresh();
      laidOut = canvas;
    }
    Vector2 size = canvas ? canvas->size() : Vector2{};
    if (size.x <= 0 || size.y <= 0) continue;
    Rect r = canvas ? area->placedWorldRect() : area->worldRect();
    hudRects_.push_back({r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y});
  }
  // The shot only views hudRects_, so the vector must stay unchanged until ZoomFor has returned.
  shot.hud = hudRects_;
  Vector2 c;
  targetZoom_ = ZoomFor(shot, &c);
  return {c.x, c.y, CAMERA_Z};
}

void CameraFollow::OnEnable() {
  zoom_ = targetZoom_ = 1;
  // Has to follow the zoom reset and precede the read of orthographicSize below, which would
  // otherwise still hold the old view size.
  FitView();
  if (!playerTank) return;
  Vector3 tank = playerTank->position();
  Vector3 at = TargetFor(tank);
  if (auto* camera = GetComponent<Camera>()) {
    Vector2 half{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
    at.y = Plain({tank.x, tank.y}, half).y;
  }
  transform()->SetPosition(at);
}

void CameraFollow::FixedUpdate() {
  if (!playerTank) return;
  // At a rate of 4 and a step of 0.02 s this covers 8 percent of the remaining way. The upper
  // clamp prevents overshooting on long steps.
  float t = std::clamp(camMoveSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
  transform()->SetPosition(Vector3::Lerp(transform()->position(), Target(), t));
  zoom_ += (targetZoom_ - zoom_) * t;
  FitView();
}

void CameraFollow::LateUpdate() {
  FitView();
}
