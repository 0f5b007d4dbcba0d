#pragma once
// A development loadout for checking the game's balance: plays with a chosen tank and upgrade
// level without earning them first.

/// tank: the tank id to buy and select (-1 keeps the saved choice); upgrades: the level of every
/// upgrade of that tank, clamped to the catalogue (-1 keeps the saved levels).
void ApplyLoadout(int tank, int upgrades);
