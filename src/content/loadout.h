#pragma once
// A development loadout for checking the game's balance: plays with a chosen tank and upgrade
// level without earning them first.

#include <string>
#include <vector>

class Game_Database;
struct Booster_Database;
struct TankItem;
struct Tank_Data;

/// tank: the tank id to buy and select (-1 keeps the saved choice); upgrades: the level of every
/// upgrade of that tank, clamped to the catalogue (-1 keeps the saved levels). Applied to the
/// live player record at once and again in every scene after the saved record has been read
/// over it, so a save file on disk does not undo it. (-1, -1) switches the loadout off.
/// boosters (at most three names) go into the tank's booster cells in order, bought; empty keeps
/// the saved cells.
void ApplyLoadout(int tank, int upgrades, const std::vector<std::string>& boosters = {});

/// What is wrong with a loadout the catalogues cannot hold: a tank id outside the tank list, or
/// a booster name no booster has (the message names the choices). Empty when it is good.
std::string CheckLoadout(int tank, const std::vector<std::string>& boosters);

/// The same on one record: opens, buys and selects tank (when not -1) and sets its power,
/// engine and armour levels to upgrades clamped to each table (when not -1). A tank id outside
/// the catalogue or the record logs and changes nothing. Returns whether the loadout was valid.
bool ApplyLoadoutTo(Game_Database* game, const Tank_Data& tanks, int tank, int upgrades);

/// Puts the named boosters into the tank's cells in order (the rest emptied) and marks them
/// bought. A name the catalogue does not know logs and leaves its cell empty; false then.
bool PlaceLoadoutBoosters(TankItem* tank, const Booster_Database& catalogue,
                          const std::vector<std::string>& boosters);
