// The strip that tells the player about their save files: each notice in its language with its
// detail, one at a time, until it times out or is tapped.
#include "menus/notice_banner.h"

#include <gtest/gtest.h>

#include <string>

#include "content/notices.h"
#include "platform/core/game_object.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/text.h"
#include "state/game_data_manager.h"
#include "support/test_game.h"

namespace {

using Notice = GameDataManager::SaveNotice;

// The notice queue and the chosen locale are static, so both are put back before and after each
// test; otherwise a notice left over would show up in the next one.
class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationSettings::SetSelectedLocale(0);
    GameDataManager::pendingNotices.clear();
  }
  void TearDown() override {
    GameDataManager::pendingNotices.clear();
    LocalizationSettings::SetSelectedLocale(0);
  }
  // Creates the strip only when called, which lets a test queue a notice before the strip exists.
  NoticeBanner* Banner() {
    EnsureNotices();
    GameObject* root = GameObject::Find("Notices");
    return root ? root->GetComponent<NoticeBanner>() : nullptr;
  }
  // An empty string means that nothing is on screen, whether the panel is hidden or not built yet.
  static std::string Shown(NoticeBanner* banner) {
    if (!banner->panel || !banner->panel->activeInHierarchy()) return "";
    return banner->panel->GetComponentInChildren<Text>()->text;
  }
  TestGame game;
};

TEST_F(NoticeTest, ShowsEachNoticeInTurnWithItsDetail) {
  NoticeBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  game.RunFrames(1);
  EXPECT_EQ(Shown(banner), "");

  GameDataManager::pendingNotices.push_back({Notice::StartedAfresh, "/data/save.bad-1"});
  GameDataManager::pendingNotices.push_back({Notice::NotSaving, "/data"});
  // Raised once for two queued notices, and the first must show at once, without a frame.
  GameDataManager::OnSaveNotice();
  std::string first = Shown(banner);
  EXPECT_NE(first.find("new game"), std::string::npos) << first;
  EXPECT_NE(first.find("/data/save.bad-1"), std::string::npos) << first;

  // The extra 0.2 seconds carry the run past the timeout. The second notice then follows from the
  // queue with no further event.
  game.RunSeconds(NoticeBanner::SHOW_SECONDS + 0.2);
  std::string second = Shown(banner);
  EXPECT_NE(second.find("not being saved"), std::string::npos) << second;
  EXPECT_NE(second.find("/data"), std::string::npos) << second;

  banner->Dismiss();  // a tap
  EXPECT_EQ(Shown(banner), "");
  EXPECT_TRUE(GameDataManager::pendingNotices.empty());
}

TEST_F(NoticeTest, ANoticeRaisedBeforeTheStripExistsIsShownInRussianToo) {
  LocalizationSettings::SetSelectedLocale(1);
  GameDataManager::pendingNotices.push_back({Notice::Restored, "/data/save.last-good"});
  NoticeBanner* banner = Banner();
  // OnSaveNotice is not raised here: the new strip has to pick up the waiting notice by itself.
  game.RunFrames(1);
  std::string shown = Shown(banner);
  EXPECT_NE(shown.find("восстановлена"), std::string::npos) << shown;
}

}  // namespace
