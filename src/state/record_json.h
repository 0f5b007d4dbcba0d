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
  /// On any fault (not JSON, not an object, a wrong type, a currency that is negative or not
  /// finite, an index or count out of range) the record is left untouched and *error names
  /// the field.
  static bool Apply(std::string_view text, const Game_Database& authored, Game_Database* record,
                    std::string* error);
  static bool Apply(std::string_view text, const Levels_Database& authored, Levels_Database* record,
                    std::string* error);
};
