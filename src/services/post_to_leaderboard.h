#pragma once
// The battle scene's door to the online leaderboard: an arcade battle posts its destroyed
// enemies here, with the battle's length, to the player's "rating" on the board.

#include "platform/core/component.h"
#include "platform/core/event.h"

class PostToLeaderboard : public Component {
 public:
  /// A score was posted: the score and whether the shown table is to be read again.
  static inline Event<int, bool> OnScorePosted;

  /// The last score posted through this component; -1 before the first.
  int lastScore = -1;
  int posts = 0;
  /// Game time when the battle began, seconds (the battle scene's builder sets it).
  float battleStartTime = 0;

  /// Posts score to the "rating" statistic with the battle's length; nothing is sent while the
  /// player is not logged in. refresh asks for the table to be read again after.
  void PostValueOnLeaderboard(int score, bool refresh);
};
