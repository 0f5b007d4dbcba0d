#pragma once
// The leaderboard window: a title, a scrolling list of rows (rank, flag, name, score), the
// player's own name in a field with a Save button, a loading strip and an offline line, over a
// shade that catches touches.

class MenuWindow;
class Transform;

/// Builds the window, hidden, into a full-screen canvas root.
MenuWindow* BuildLeaderboardWindow(Transform* root);
