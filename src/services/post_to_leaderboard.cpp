/*
 * Notes the score, hands it to PlayFabManager with the game time since battleStartTime, and raises
 * OnScorePosted even when logged out and nothing is sent.
 */
#include "services/post_to_leaderboard.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "services/playfab_manager.h"

void PostToLeaderboard::PostValueOnLeaderboard(int score, bool refresh) {
  lastScore = score;
  ++posts;
  float seconds = Time::time - battleStartTime;
  Log::Info("PostToLeaderboard: rating ", score, " after ", seconds, " s",
            refresh ? " (table refreshed)" : "");
  PlayFabManager::PostRating(score, seconds);
  OnScorePosted(score, refresh);
}
