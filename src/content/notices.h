#pragma once
// The strip that tells the player about their save files, above every screen for the whole run.

/// Builds it once; later calls do nothing.
void EnsureNotices();
