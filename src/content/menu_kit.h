#pragma once
// Pieces the menu scenes are built from: the interface root, the location backdrops, outlined
// titles, text and icon buttons, number texts and location pictures. Texts are string
// table entries that follow the language.

#include <string>

#include "platform/core/math.h"

class Button;
class GlobalManager;
class RectTransform;
class Text;
class Transform;

namespace MenuKit {

inline constexpr Vector2 CENTRE{0.5f, 0.5f}, TOP{0.5f, 1}, BOTTOM{0.5f, 0};
inline constexpr Vector2 TOP_LEFT{0, 1}, TOP_RIGHT{1, 1}, BOTTOM_LEFT{0, 0}, BOTTOM_RIGHT{1, 0};

/// Art folder name of a location by its index (0 "field" .. 4 "mountain"); "field" outside.
std::string LocationArt(int location);
/// String table key of a location's name ("location_desert").
std::string LocationKey(int location);
/// The selected location's index; 0 (Field) without a GlobalManager.
int LocationIndex(const GlobalManager* global);

/// A full-screen interface root for a menu scene (laid out for 1920 x 1080; its texts follow the
/// interface text scale), with an event
/// system in the scene.
RectTransform* BuildCanvas(const char* name);
/// The location's sky and its three backdrop layers over the whole parent.
void BuildBackdrop(Transform* parent, int location);
/// The same, small: a rounded picture of the location, clipped to the parent.
void BuildLocationPicture(Transform* parent, int location);

/// A label on a string table entry, filling its parent; it follows the language.
Text* Label(Transform* parent, const std::string& table, const std::string& key, int size,
            Color color, bool bold = true);
/// White bold text with a dark outline, readable over any backdrop.
Text* OutlinedLabel(Transform* parent, const std::string& table, const std::string& key, int size);
/// Plain text that does not come from a table (numbers, names).
Text* FixedLabel(Transform* parent, const std::string& text, int size, Color color, bool outlined);

/// A bold white number with a dark outline on the box itself (prices, balances); it takes no
/// touches.
Text* NumberText(RectTransform* box, int size, bool alignRight = false);

/// A wide button with an outlined caption and, when icon is given, the icon on its left.
Button* TextButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& colour, const std::string& table, const std::string& key,
                   const std::string& icon = "");
/// A square button with an icon.
Button* IconButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                   const std::string& colour, const std::string& icon);
/// A dark rounded strip with a gently pulsing "Loading..." in it.
void LoadingStrip(Transform* parent, Vector2 anchor, Vector2 pos);

/// What the next battle is, at pos from the parent's top: the location's name and the level, or
/// the arcade mode.
void BattleCaption(RectTransform* parent, const GlobalManager* global, Vector2 pos);

}  // namespace MenuKit
