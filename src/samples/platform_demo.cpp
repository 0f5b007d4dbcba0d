/*
 * Assembles the demo scene in an order set by what each part needs. The ground comes first because
 * the cart is placed on its height, the cart gives the camera its target, and the camera's settled
 * position becomes the origin of the parallax bands. The panel comes last, as it takes both the
 * cart and the music player. BuildPlatformDemo runs when the registered scene is built, or by a
 * direct call.
 */
#include "samples/platform_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/music_player.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/spline_shape.h"
#include "platform/render/sprite_renderer.h"
#include "samples/demo_camera_follow.h"
#include "samples/demo_cart.h"
#include "samples/demo_cart_art.h"
#include "samples/demo_cart_builder.h"
#include "samples/demo_panel.h"
#include "samples/demo_parallax_layer.h"
#include "samples/demo_terrain.h"

namespace {

constexpr const char* CART_SET = "tank03_cobalt";
constexpr float CART_SCALE = 1.5f;
constexpr float CAMERA_Z = -20;

// One backdrop picture: its height in world units, its share of the camera's motion, its y at the
// camera's start and its drawing order within the Parallax layer.
struct BandDef {
  const char* art;
  float unitsHigh;
  Vector2 parallax;
  float y;
  int order;
};

// Far hills barely move, the near trees almost keep pace with the ground.
constexpr BandDef BANDS[] = {
    {"terrain/field/far", 7.0f, {0.9f, 0.9f}, 0.6f, 0},
    {"terrain/field/mid", 6.0f, {0.7f, 0.8f}, -0.4f, 1},
    {"terrain/field/near", 5.0f, {0.45f, 0.6f}, -1.4f, 2},
};

// A band picture without its empty sky: only the rows below the first painted one are kept, so
// the renderer blends far fewer pixels; the pivot moves so the picture sits where it would.
SpritePtr BandSprite(const std::string& art, float unitsHigh) {
  float ppu = ArtLibrary::pixelsPerUnit();
  Vector2 own = ArtLibrary::IntrinsicSize(art);
  int h = static_cast<int>(std::lround(unitsHigh * ppu));
  // The width follows the picture's own proportions; a picture without a height gives 0, which
  // leads to the plain sprite below.
  int w = own.y > 0 ? static_cast<int>(std::lround(static_cast<float>(h) * own.x / own.y)) : 0;
  auto image = w > 0 && h > 0 ? ArtLibrary::Rasterize(art, w, h) : nullptr;
  if (!image) return ArtLibrary::GetSprite(art, unitsHigh);
  int top = 0;
  // Alpha sits in the top byte of a pixel. Stopping at height - 1 leaves at least one row even if
  // the picture is fully transparent.
  for (; top < image->height - 1; ++top) {
    const uint32_t* row = &image->rgba[static_cast<size_t>(top) * image->width];
    if (std::any_of(row, row + image->width, [](uint32_t p) { return (p >> 24) != 0; })) break;
  }
  ArtImage cropped;
  cropped.width = image->width;
  cropped.height = image->height - top;
  cropped.rgba.assign(image->rgba.begin() + static_cast<std::ptrdiff_t>(top) * image->width,
                      image->rgba.end());
  // Keeps the pivot at the old middle, measured from the bottom: 700 rows cropped to 500 give 0.7,
  // and 0.7 * 500 is still row 350.
  float pivotY = 0.5f * static_cast<float>(image->height) / static_cast<float>(cropped.height);
  // The suffix keeps the cropped sprite's name apart from that of the full picture.
  return ArtLibrary::MakeSprite(art + "#band", cropped, ppu, {0.5f, pivotY});
}

void BuildBands(Vector2 cameraStart) {
  for (const BandDef& b : BANDS) {
    GameObject* band = GameObject::Create(b.art);
    auto* layer = band->AddComponent<DemoParallaxLayer>();
    layer->parallax = b.parallax;
    // With both origins at the camera's start, the first LateUpdate finds copy 0 nearest and the
    // band doesn't jump.
    layer->origin = {cameraStart.x, b.y};
    layer->cameraOrigin = cameraStart;
    SpritePtr sprite = BandSprite(b.art, b.unitsHigh);
    // The pictures are four times as wide as high; a hair of overlap hides the seams.
    layer->tileWidth = b.unitsHigh * 4 - 0.02f;
    // The layer keeps the camera within half a tile of the middle copy, so three copies reach at
    // least one tile to either side. For the narrowest band that is 19.98 units, against a half
    // view of about 12.4 at 16:9.
    for (int i = -1; i <= 1; ++i) {
      GameObject* copy = GameObject::Create("copy", band->transform());
      copy->transform()->SetLocalPosition({static_cast<float>(i) * layer->tileWidth, 0, 0});
      auto* sr = copy->AddComponent<SpriteRenderer>();
      sr->sprite = sprite;
      sr->sortingLayerName = "Parallax";
      sr->sortingOrder = b.order;
    }
    band->transform()->SetLocalPosition({cameraStart.x, b.y, 0});
  }
}

}  // namespace

void BuildPlatformDemo() {
  DemoTerrainDef terrain;
  SplineShape* ground = BuildDemoTerrain(terrain);

  // With the default terrain this is -18, among the level control points at -30, -22, -14 and -6,
  // so the cart starts on flat ground.
  float startX = terrain.startX + 12;
  DemoCartArt art = DemoCartArt::Load(ArtLibrary::root() + "/index.json", CART_SET);
  DemoCart* cart = BuildDemoCart(art, {startX, ground->HeightAt(startX) + 2.3f}, CART_SCALE);
  // Follow the moving body where there is one, otherwise the cart's own object.
  Transform* hull = cart->hull ? cart->hull->transform() : cart->transform();

  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag(Camera::MAIN_CAMERA_TAG);
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 7;
  cam->backgroundColor = Color::FromBytes(132, 204, 240);
  camGo->AddComponent<AudioListener>();
  auto* follow = camGo->AddComponent<DemoCameraFollow>();
  follow->target = hull;
  camGo->transform()->SetLocalPosition({0, 0, CAMERA_Z});
  // Must come after the target is set and before the camera's position is read for the bands
  // below.
  follow->Snap();

  // The sky hangs on the camera, drawn at the output's own size where the window is 16:9 (the
  // renderer then copies it row by row) and widened for wider windows.
  GameObject* sky = GameObject::Create("Sky", camGo->transform());
  // Cancels the camera's own z, putting the sky at world z 0.
  sky->transform()->SetLocalPosition({0, 0, -CAMERA_Z});
  float aspect = static_cast<float>(RenderSystem::outputWidth()) /
                 static_cast<float>(std::max(1, RenderSystem::outputHeight()));
  // A 2560x1080 window has an aspect of 2.37 and gets a scale of 1.33; 16:9 and narrower stay at
  // 1.
  sky->transform()->SetLocalScale({std::max(1.0f, aspect * 1080 / 1920), 1, 1});
  auto* skySr = sky->AddComponent<SpriteRenderer>();
  skySr->sprite = ArtLibrary::GetSprite("terrain/field/sky", 2 * cam->orthographicSize);
  skySr->sortingLayerName = "Background";

  Vector3 c = camGo->transform()->position();
  BuildBands({c.x, c.y});

  GameObject* music = GameObject::Create("Music");
  auto* player = music->AddComponent<MusicPlayer>();
  player->clip = SoundLibrary::Get("menuMusic");
  player->volume = 0.6f;
  player->Play();

  BuildDemoPanel(cart, player);
}

void RegisterPlatformDemo() {
  SceneManager::RegisterScene("PlatformDemo", [](const std::string&) { BuildPlatformDemo(); });
}
