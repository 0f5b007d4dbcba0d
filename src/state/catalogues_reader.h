#pragma once
// Reads fields of an authored catalogue file and keeps the first fault it meets, worded as
// "<file>: <field path>: <what is wrong>", so that a bad edit to the data names itself.
// Private to the catalogue loaders; game code reads the catalogue structs instead.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/// A bound for a number field: lower and upper limit, each inclusive or strict.
struct CataloguesBound {
  double min = -1e30;
  double max = 1e30;
  bool minStrict = false;
  bool maxStrict = false;

  static CataloguesBound AtLeast(double v) { return {v, 1e30, false, false}; }
  static CataloguesBound Above(double v) { return {v, 1e30, true, false}; }
  static CataloguesBound Between(double lo, double hi) { return {lo, hi, false, false}; }
  static CataloguesBound Any() { return {}; }
  /// A price, reward or experience amount: the game adds these up over many battles and
  /// multiplies them by percentages in whole numbers, so they stay far below the 32-bit range.
  static constexpr double MAX_AMOUNT = 1'000'000;
  static CataloguesBound Amount() { return {0, MAX_AMOUNT, false, false}; }
  static CataloguesBound PositiveAmount() { return {0, MAX_AMOUNT, true, false}; }
};

class CataloguesReader {
 public:
  explicit CataloguesReader(std::string file) : file_(std::move(file)) {}

  /// Parses the text of the file; false (with the fault kept) when it is not an object.
  bool ParseDocument(const std::string& text, nlohmann::json* out);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }

  /// Keeps the fault unless an earlier one is already kept.
  void Fail(const std::string& field, const std::string& what);

  /// "where.key", or just "key" at the top of the file.
  static std::string Join(const std::string& where, const std::string& key);
  /// "where[i]".
  static std::string At(const std::string& where, std::size_t i);
  /// Numbers as the messages print them: whole numbers without a fraction.
  static std::string Number(double v);

  // Field getters: on a fault they record it and return a harmless value, so a loader can
  // read on and stop at the end. `where` is the path of obj ("" for the file's top).
  int Int(const nlohmann::json& obj, const std::string& where, const char* key,
          CataloguesBound bound = CataloguesBound::Any());
  float Float(const nlohmann::json& obj, const std::string& where, const char* key,
              CataloguesBound bound = CataloguesBound::Any());
  bool Bool(const nlohmann::json& obj, const std::string& where, const char* key);
  std::string String(const nlohmann::json& obj, const std::string& where, const char* key);
  /// A template name: non-empty text starting with prefix ("tank/").
  std::string TemplateName(const nlohmann::json& obj, const std::string& where, const char* key,
                           const std::string& prefix);
  /// A colour written "#rrggbb".
  std::string Colour(const nlohmann::json& obj, const std::string& where, const char* key);
  /// An object field; null when missing or of another kind.
  const nlohmann::json* Object(const nlohmann::json& obj, const std::string& where,
                               const char* key);
  /// An array field of exactly `length` entries, or of at least one entry when `length` is 0.
  /// lengthReason, when given, says why that length ("one per booster in boosters.json").
  /// Null on a fault.
  const nlohmann::json* Array(const nlohmann::json& obj, const std::string& where, const char* key,
                              std::size_t length = 0, const std::string& lengthReason = "");
  /// An entry of an array that must be an object; null (with a fault) otherwise.
  const nlohmann::json* Entry(const nlohmann::json& array, const std::string& arrayPath,
                              std::size_t i);
  /// Reads the array field `key` of obj (checked as Array checks it) entry by entry, in order:
  /// each entry must be an object and goes to read(entry, its path, its index). Stops at the
  /// first fault, the one a read keeps included; nothing is read after an earlier fault.
  template <class Read>
  void ForEachEntry(const nlohmann::json& obj, const std::string& where, const char* key,
                    Read&& read, std::size_t length = 0, const std::string& lengthReason = "") {
    if (!ok()) return;
    const std::string path = Join(where, key);
    const nlohmann::json* array = Array(obj, where, key, length, lengthReason);
    for (std::size_t i = 0; array && ok() && i < array->size(); ++i) {
      const nlohmann::json* entry = Entry(*array, path, i);
      if (!entry) return;
      read(*entry, At(path, i), i);
    }
  }

  /// Checks that value is one of choices; the fault lists them.
  bool OneOf(const std::string& field, const std::string& value,
             const std::vector<std::string>& choices);

 private:
  const nlohmann::json* Field(const nlohmann::json& obj, const std::string& where, const char* key);
  bool CheckBound(const std::string& field, double v, CataloguesBound bound);

  std::string file_;
  std::string error_;
};
