#include "services/post_to_leaderboard.h"

#include "platform/core/log.h"

void PostToLeaderboard::PostValueOnLeaderboard(int score, bool refresh) {
  lastScore = score;
  ++posts;
  Log::Info("PostToLeaderboard: rating ", score, refresh ? " (table refreshed)" : "");
  OnScorePosted(score, refresh);
}
