#include "state/next_battle.h"

#include "platform/core/random.h"

int NextBattle::DrawFirstThree() {
  return Random::RangeInclusive(0, 2);
}

NextBattle NextBattle::After(GlobalManager::GameMode mode, GlobalManager::Location location,
                             int level, int levelsInLocation, const std::function<int()>& draw) {
  using Mode = GlobalManager::GameMode;
  using Location = GlobalManager::Location;
  auto firstThree = [&draw] { return static_cast<Location>(draw()); };
  NextBattle next{mode, location, level, {}};
  if (mode == Mode::Arcade) {
    do {
      next.location = firstThree();
    } while (next.location == location);
    next.scene = GlobalManager::BattleSceneName(Mode::Arcade, next.location, 1);
    return next;
  }
  if (level < levelsInLocation) {
    next.level = level + 1;
  } else if (location != Location::Mountain) {
    next.location = static_cast<Location>(static_cast<int>(location) + 1);
    next.level = 1;
  } else {
    // The story is over: the arcade maps are what is left to play, in their own mode (an
    // arcade map played as a story level would count its enemies and stars as one).
    next.mode = Mode::Arcade;
    next.location = firstThree();
    next.scene = GlobalManager::BattleSceneName(Mode::Arcade, next.location, 1);
    return next;
  }
  next.scene = GlobalManager::BattleSceneName(Mode::Story, next.location, next.level);
  return next;
}
