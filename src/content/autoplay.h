#pragma once
// Hands the game to the computer player: with autoplay on, every tank the battle brings in (the
// first one and every repaired one) gets an AutoPlayer, and every main menu and hangar gets a
// MenuPilot, and every end panel leads back to the main menu, so a run goes on from battle to
// battle through the menus and shops between them. While a battle series runs it chooses the
// scenes itself, and the menus are left to it.

/// Switches autoplay on or off for the battles and menus that follow.
void EnableAutoplay(bool on);
bool AutoplayEnabled();
