// Localised texts that insert the shared player level and level number, and the numbers and
// plural forms the string tables give in English and Russian.
#include "menus/localize_text.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace {

// Both labels and the LocalizeText that feeds them hang under one root object, so a test switches
// the whole set on or off through that root. SetUp leaves it inactive, and each test picks the
// moment of enabling.
class LocalizeTextTest : public ::testing::Test {
 protected:
  TestGame game;
  GameObject* go = nullptr;
  Text* tankLabel = nullptr;
  Text* levelLabel = nullptr;

  void SetUp() override {
    // The numbers are static and outlive a test: the first one ends with locale 1, player level 12
    // and level 9. Resetting them here keeps the tests independent of their order.
    LocalizationSettings::SetSelectedLocale(0);
    LocalizeText::playerLevel = 0;
    LocalizeText::level = 0;
    go = GameObject::Create("Texts");
    // Inactive before any component is added, so LocalizeText is first enabled only after both of
    // its label references are set.
    go->SetActive(false);
    tankLabel = Labelled("Tank", "hangar", "tank_opens_at_level");
    levelLabel = Labelled("Level", "battle", "level_title");
    auto* texts = go->AddComponent<LocalizeText>();
    texts->LocalizePlayerLevel = tankLabel->GetComponent<LocalizedLabel>();
    texts->LocalizeLevel = levelLabel->GetComponent<LocalizedLabel>();
  }

  // Builds a child with a text and the label that writes into it, bound to one table entry. The
  // text is returned because the tests read it; SetUp gets the label back through GetComponent.
  Text* Labelled(const char* name, const char* table, const char* key) {
    GameObject* child = GameObject::Create(name, go->transform());
    Text* t = child->AddComponent<Text>();
    auto* label = child->AddComponent<LocalizedLabel>();
    label->label = t;
    label->Bind(table, key);
    return t;
  }
};

TEST_F(LocalizeTextTest, WritesTheSharedNumbersWhenTheyChange) {
  // Plain assignments, not the setters, so the texts below can only have come from the enabling.
  LocalizeText::playerLevel = 4;
  LocalizeText::level = 7;
  go->SetActive(true);  // enabled: written at once with the current values
  EXPECT_EQ(tankLabel->text, "Opens at level 4");
  EXPECT_EQ(levelLabel->text, "Level 7");

  LocalizeText::SetPlayerLevel(12);
  EXPECT_EQ(tankLabel->text, "Opens at level 12");
  LocalizeText::SetLevel(3);
  EXPECT_EQ(levelLabel->text, "Level 3");

  // A language change writes both in the new language with the same numbers.
  LocalizationSettings::SetSelectedLocale(1);
  EXPECT_EQ(tankLabel->text, "Откроется на уровне 12");
  EXPECT_EQ(levelLabel->text, "Уровень 3");

  // Disabled, it no longer listens.
  go->SetActive(false);
  LocalizeText::SetLevel(9);
  EXPECT_EQ(levelLabel->text, "Уровень 3");
  // The 9 was kept in the static while the object was off, so enabling again catches up from 3 to
  // 9.
  go->SetActive(true);
  EXPECT_EQ(levelLabel->text, "Уровень 9");
}

TEST_F(LocalizeTextTest, OneOfTheTwoTextsMayBeAbsent) {
  // Cleared before the first enabling, so both that first write and SetLevel(5) meet the missing
  // label, and the player level must still get through.
  go->GetComponent<LocalizeText>()->LocalizeLevel = nullptr;
  go->SetActive(true);
  LocalizeText::SetLevel(5);
  LocalizeText::SetPlayerLevel(6);
  EXPECT_EQ(tankLabel->text, "Opens at level 6");
}

TEST(LocalisedNumbers, GroupsAndPluralFormsOfTheStringTables) {
  TestGame game;
  struct Case {
    const char* lang;
    const char* table;
    const char* key;
    long long count;
    const char* shown;
  };
  // U+00A0 (no-break space) groups Russian digits.
  const Case cases[] = {
      {"en", "common", "coins_amount", 1, "1 coin"},
      {"en", "common", "coins_amount", 2, "2 coins"},
      {"en", "common", "coins_amount", 0, "0 coins"},
      {"en", "common", "coins_amount", 12500, "12,500 coins"},
      {"en", "common", "coins_amount", 1000000, "1,000,000 coins"},
      {"ru", "common", "coins_amount", 1, "1 монета"},
      {"ru", "common", "coins_amount", 2, "2 монеты"},
      {"ru", "common", "coins_amount", 5, "5 монет"},
      {"ru", "common", "coins_amount", 11, "11 монет"},
      {"ru", "common", "coins_amount", 21, "21 монета"},
      {"ru", "common", "coins_amount", 24, "24 монеты"},
      {"ru", "common", "coins_amount", 12500, "12\u00a0500 монет"},
      {"ru", "common", "diamonds_amount", 3, "3 алмаза"},
      {"ru", "progression", "boxes_count", 101, "101 сундук"},
      {"en", "progression", "boxes_count", 1, "1 box"},
      {"ru", "battle", "stars_earned", 2, "2 звезды"},
      {"ru", "battle", "stars_earned", 5, "5 звёзд"},
  };
  // The Russian rows turn on the last digits: 1, 21 and 101 share the singular, 2 and 24 the few
  // form, while 11 takes the many form like 5 although it ends in 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.key + " " + std::to_string(c.count));
    SmartArguments args;
    args.Set(0, c.count);
    EXPECT_EQ(LocalizationSettings::GetLocalizedString(c.lang, c.table, c.key, args), c.shown);
  }
}

}  // namespace
