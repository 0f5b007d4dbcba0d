#pragma once
// The JSON text of the two saved records: keys in the records' declaration order, no
// whitespace; and the reading of such a text over a record (a key present sets its field, a
// missing key keeps the current value, unknown keys are ignored).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class Game_Database;
class Levels_Database;

class RecordJson {
 public:
  /// Texts larger than this are not records of ours.
  static constexpr size_t MAX_TEXT = 4 * 1024 * 1024;
  /// Largest balance or experience a save holds: what the header shows and the game counts
  /// with; larger ones are brought down to it with a warning.
  static constexpr float MAX_AMOUNT = 2'000'000'000.0f;

  static nlohmann::ordered_json ToJson(const Game_Database& record);
  static nlohmann::ordered_json ToJson(const Levels_Database& record);
  /// The compact text written into the save file.
  static std::string ToText(const Game_Database& record);
  static std::string ToText(const Levels_Database& record);

  /// Reads text over record. Arrays take their length from the text, then are completed from
  /// the authored record where they are shorter and cut to its length where longer (authored
  /// arrays are as long as the catalogues); a selectedTank past the list becomes 0. Entries
  /// missing a key keep the value of the record's entry at the same place, else the authored
  /// one.
  /// On any fault (not JSON, not an object, an object with none of the record's keys, a wrong
  /// type) the record is left untouched and *error names the field; a number out of its range
  /// is brought into it with a warning.
  static bool Apply(std::string_view text, const Game_Database& authored, Game_Database* record,
                    std::string* error);
  static bool Apply(std::string_view text, const Levels_Database& authored, Levels_Database* record,
                    std::string* error);
};
