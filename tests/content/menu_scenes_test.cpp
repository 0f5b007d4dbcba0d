/*
 * Tests the scenes around the battles and the cross fade drawn over them. The scene tests go
 * through TestGame and look at the objects a loaded scene holds; the last test writes small data
 * files and reads the error text that CrossFade::Load gives back. The fade data is shared beyond
 * that test, so it ends by loading the game's own file.
 */
#include "content/menu_scenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/cross_fade.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace {

TEST(MenuScenes, TheGameOpensOnTheLoadingSceneAndEveryMenuSceneExists) {
  TestGame game;
  EXPECT_EQ(DefaultScene(), LOADING_SCENE);
  for (const char* scene : {"Loading", "MainMenu", "Hangar", "SceneLoader"})
    EXPECT_TRUE(SceneManager::Exists(scene)) << scene;
}

TEST(MenuScenes, EverySceneDrawsTheSameCrossFadeOverEverythingAsItStarts) {
  TestGame game;
  std::shared_ptr<const AnimatorController> shared;
  for (const char* scene : {"Loading", "MainMenu", "Hangar", "SceneLoader", "Story Field 1"}) {
    SCOPED_TRACE(scene);
    game.Load(scene);
    GameObject* fade = GameObject::Find("Cross Fade");
    ASSERT_NE(fade, nullptr);
    auto* animator = fade->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->runtimeAnimatorController);
    // The first scene sets the controller and the later ones must hold the very same object, as
    // shared_ptr compares addresses; an equal copy per scene would fail.
    if (!shared) shared = animator->runtimeAnimatorController;
    EXPECT_EQ(animator->runtimeAnimatorController, shared);
    auto* image = fade->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->raycastTarget);
    EXPECT_TRUE(fade->activeSelf());
    Transform* canvas = fade->transform()->parent();
    ASSERT_NE(canvas, nullptr);
    // On top of the scene: only the battle's level title is drawn above it.
    int index = -1;
    for (int i = 0; i < canvas->childCount(); ++i)
      if (canvas->GetChild(i) == fade->transform()) index = i;
    // Later children are drawn on top. With 5 children the fade must be at index 4 in a menu
    // scene, while a battle also accepts 3, leaving one place above it for the title.
    EXPECT_GE(index, canvas->childCount() - (std::string(scene).rfind("Story", 0) == 0 ? 2 : 1));
  }
}

TEST(MenuScenes, CrossFadeDataMustBeReadableAndLeadBothWays) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* fault;  // "" when the file is sound
  };
  const Case cases[] = {
      {R"({"states": [{"name": "Covered"}, {"name": "Clear"}],
           "transitions": [{"from": "*", "to": "Clear", "trigger": "End"},
                           {"from": "*", "to": "Covered", "trigger": "Start"}]})",
       ""},
      {R"({"states": [{"name": "Covered"}, {"name": "Clear"}],
           "transitions": [{"from": "*", "to": "Clear", "trigger": "End"}]})",
       R"(transitions: no transition on the trigger "Start")"},
      {R"({"states": [{"name": "Covered", "clip": "Missing"}]})", "states[0].clip"},
      {"not json", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = dir.file("cross_fade.json");
    // The temporary stream is closed at the end of this statement, so Load finds the complete
    // file.
    std::ofstream(path) << c.text;
    std::string error = CrossFade::Load(path);
    if (!*c.fault) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
  }
  EXPECT_EQ(CrossFade::Load(), "");  // the game's own again
}

}  // namespace
