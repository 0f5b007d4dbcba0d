#pragma once
// The two record assets of the run and their authored start (assets/state/start_records.json):
// a new player's coins and diamonds, the tank list with the first tank owned, the boosters each
// tank carries, which locations and levels are open, the version text. The live records are
// the one shared instance every component refers to; the authored ones stay as read.

#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

class RecordAssets {
 public:
  /// assets/state/start_records.json of the installed assets.
  static std::string DefaultPath();

  /// Reads and checks the authored start file, then sets both the authored records and the
  /// live ones to it. On a fault nothing changes and *error reads "<file>: <field>: <why>";
  /// the game should refuse to start with that message. On success the "player" and "levels"
  /// sections of the state dump show the live records.
  static bool Load(const std::string& path, std::string* error);
  /// The same for a text already read; file only names it in messages.
  static bool Parse(std::string_view text, const std::string& file, Game_Database* game,
                    Levels_Database* levels, std::string* error);
  static bool loaded() { return loaded_; }

  /// The authored start records (loaded from DefaultPath on first use).
  static const Game_Database& AuthoredGame();
  static const Levels_Database& AuthoredLevels();
  /// The live records: the single instance the whole game shares.
  static Game_Database& Game();
  static Levels_Database& Levels();
  /// Live records back to the authored start: a new player.
  static void ResetToAuthored();

  /// Checks the authored record against the catalogues: one tank entry per catalogue tank and,
  /// on every tank, the catalogue's boosters in order. "" when they agree, else the fault.
  static std::string MatchCatalogues(size_t tankCount, const std::vector<std::string>& boosters);

 private:
  static void EnsureLoaded();
  static inline bool loaded_ = false;
};
