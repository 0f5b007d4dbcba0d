#pragma once
// One row of the leaderboard view: the country's flag, the rank, the name, the score and the
// highlight behind the player's own row.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class GameObject;
class Image;
class Text;

class UILeaderboardItem : public Component {
 public:
  /// Folder of the flag pictures, one "<code>.png" per country code in lower case.
  static inline std::string flagsFolder = "/usr/share/flags/countries/16x11/";
  /// Flag pictures are drawn this many screen pixels per picture pixel.
  static constexpr int FLAG_UPSCALE = 4;

  Ref<Image> countryFlag;
  Ref<Text> txtName;
  Ref<Text> txtScore;
  Ref<Text> txtRank;
  Ref<GameObject> bgImage;
  /// Shown where the country has no flag picture (or none is known).
  SpritePtr defaultFlag;

  /// Shows the row and fills it; rank 0 or less keeps the rank text as it is.
  void AssignValues(const std::string& countryCode, int rank, const std::string& name,
                    const std::string& score, bool isPlayer = false);
  /// The flag of a country code ("US", "ru"); null when there is no picture for it.
  static SpritePtr FlagSprite(const std::string& countryCode);
};
