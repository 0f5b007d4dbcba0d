#pragma once
// Hands the player's tank to the computer player: with autoplay on, every tank the battle
// brings in (the first one and every repaired one) gets an AutoPlayer.

/// Switches autoplay on or off for the battles that follow.
void EnableAutoplay(bool on);
bool AutoplayEnabled();
