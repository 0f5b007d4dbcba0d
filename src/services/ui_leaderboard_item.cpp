/*
 * Fills one leaderboard row from plain values and picks the flag picture by country code.
 */
#include "services/ui_leaderboard_item.h"

#include <cctype>

#include "platform/core/game_object.h"
#include "platform/render/art_library.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

SpritePtr UILeaderboardItem::FlagSprite(const std::string& countryCode) {
  if (countryCode.size() != 2) return nullptr;
  std::string file;
  for (char c : countryCode) {
    // Letters alone may enter the file name: "US" becomes "us.png", while "1/" gives no flag. The
    // cast matters because isalpha is undefined for a negative char.
    if (!std::isalpha(static_cast<unsigned char>(c))) return nullptr;
    file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ArtLibrary::GetPictureSprite(flagsFolder + file + ".png", FLAG_UPSCALE);
}

void UILeaderboardItem::AssignValues(const std::string& countryCode, int rank,
                                     const std::string& name, const std::string& score,
                                     bool isPlayer) {
  gameObject()->SetActive(true);
  if (Image* flag = countryFlag.get()) {
    SpritePtr picture = FlagSprite(countryCode);
    // The default flag is set explicitly, so a row filled again does not keep its earlier country.
    flag->sprite = picture ? picture : defaultFlag;
  }
  if (Text* t = txtRank.get(); t && rank > 0) t->text = std::to_string(rank);
  if (Text* t = txtName.get()) t->text = name;
  if (Text* t = txtScore.get()) t->text = score;
  if (GameObject* bg = bgImage.get()) bg->SetActive(isPlayer);
}
