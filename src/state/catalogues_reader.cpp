/*
 * Checks and converts the values of one parsed JSON file and remembers at most one fault. A getter
 * finds its key through Field, tests the kind of the value and then its range; on a fault it calls
 * Fail and hands back zero, false, empty or null. Because a later fault never replaces the first,
 * a loader can read a whole entry straight through and ask ok() once. The paths built by Join and
 * At lead the message to the place, as in enemyTanks[3].look.scheme.
 */
#include "state/catalogues_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

using nlohmann::json;

bool CataloguesReader::ParseDocument(const std::string& text, json* out) {
  // Parse without exceptions: a broken file is a fault to report, not a crash.
  json doc = json::parse(text, nullptr, false);
  // Both faults here concern the whole file, so they are written to error_ directly, without a
  // field path. The caller's document is assigned only once both tests have passed.
  if (doc.is_discarded()) {
    error_ = file_ + ": is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error_ = file_ + ": must hold a JSON object";
    return false;
  }
  *out = std::move(doc);
  return true;
}

void CataloguesReader::Fail(const std::string& field, const std::string& what) {
  // Later faults are often mere results of the first: a missing text comes back empty and would
  // then fail a comparison too.
  if (!error_.empty()) return;
  error_ = file_ + ": " + field + ": " + what;
}

std::string CataloguesReader::Join(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

std::string CataloguesReader::At(const std::string& where, std::size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

std::string CataloguesReader::Number(double v) {
  std::ostringstream s;
  // Whole values go through an integer because the stream keeps six significant digits by default:
  // 1000000 would print as 1e+06. The size limit also keeps the cast within long long, so 1e30
  // takes the other branch.
  if (std::floor(v) == v && std::fabs(v) < 1e15) {
    s << static_cast<long long>(v);
  } else {
    s << v;
  }
  return s.str();
}

const json* CataloguesReader::Field(const json& obj, const std::string& where, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    Fail(Join(where, key), "is missing");
    return nullptr;
  }
  // Points into obj, so it is valid only while the document lives unchanged.
  return &*it;
}

bool CataloguesReader::CheckBound(const std::string& field, double v, CataloguesBound b) {
  // A strict minimum of 0 refuses 0 itself with "must be > 0"; an inclusive one accepts it. The
  // negated comparisons would also refuse a NaN.
  if (b.minStrict ? !(v > b.min) : !(v >= b.min)) {
    Fail(field, std::string("must be ") + (b.minStrict ? "> " : ">= ") + Number(b.min));
    return false;
  }
  if (b.maxStrict ? !(v < b.max) : !(v <= b.max)) {
    Fail(field, std::string("must be ") + (b.maxStrict ? "< " : "<= ") + Number(b.max));
    return false;
  }
  return true;
}

int CataloguesReader::Int(const json& obj, const std::string& where, const char* key,
                          CataloguesBound bound) {
  const json* v = Field(obj, where, key);
  if (!v) return 0;
  const std::string field = Join(where, key);
  // The way the number is written counts: 3 is accepted, while 3.0 is parsed as a floating-point
  // value and refused.
  if (!v->is_number_integer()) {
    Fail(field, "must be a whole number");
    return 0;
  }
  // Large positive values must be read as unsigned. Read as signed, 18446744073709551615 would
  // become -1 and slip through the range test below.
  const auto wide = v->is_number_unsigned() ? static_cast<long double>(v->get<std::uint64_t>())
                                            : static_cast<long double>(v->get<std::int64_t>());
  if (wide > std::numeric_limits<std::int32_t>::max() ||
      wide < std::numeric_limits<std::int32_t>::min()) {
    Fail(field, "is out of the 32-bit range");
    return 0;
  }
  const int i = static_cast<int>(wide);
  return CheckBound(field, i, bound) ? i : 0;
}

float CataloguesReader::Float(const json& obj, const std::string& where, const char* key,
                              CataloguesBound bound) {
  const json* v = Field(obj, where, key);
  if (!v) return 0;
  const std::string field = Join(where, key);
  if (!v->is_number()) {
    Fail(field, "must be a number");
    return 0;
  }
  const double d = v->get<double>();
  // Tested while still a double, since converting a value beyond the float range, such as 1e39, is
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Fail(field, "is out of the 32-bit range");
    return 0;
  }
  return CheckBound(field, d, bound) ? static_cast<float>(d) : 0.0f;
}

bool CataloguesReader::Bool(const json& obj, const std::string& where, const char* key) {
  const json* v = Field(obj, where, key);
  if (!v) return false;
  if (!v->is_boolean()) {
    Fail(Join(where, key), "must be true or false");
    return false;
  }
  return v->get<bool>();
}

std::string CataloguesReader::String(const json& obj, const std::string& where, const char* key) {
  const json* v = Field(obj, where, key);
  if (!v) return {};
  if (!v->is_string()) {
    Fail(Join(where, key), "must be text");
    return {};
  }
  std::string s = v->get<std::string>();
  if (s.empty()) Fail(Join(where, key), "must not be empty");
  return s;
}

std::string CataloguesReader::TemplateName(const json& obj, const std::string& where,
                                           const char* key, const std::string& prefix) {
  std::string s = String(obj, where, key);
  // Any earlier fault ends the check, not just one from this field; a second fault would be
  // dropped anyway.
  if (!ok()) return s;
  // The bare prefix is refused as well: with "enemy/", a text of those 6 characters fails and
  // "enemy/a" passes.
  if (s.size() <= prefix.size() || s.compare(0, prefix.size(), prefix) != 0) {
    Fail(Join(where, key), "must name a template starting with \"" + prefix + "\"");
  }
  return s;
}

std::string CataloguesReader::Colour(const json& obj, const std::string& where, const char* key) {
  std::string s = String(obj, where, key);
  if (!ok()) return s;
  // Exactly '#' and six hex digits in either case, so the short form "#fff" fails on its length.
  bool good = s.size() == 7 && s[0] == '#';
  for (std::size_t i = 1; good && i < s.size(); ++i) {
    const char c = s[i];
    good = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  if (!good) Fail(Join(where, key), "must be a colour written #rrggbb");
  return s;
}

const json* CataloguesReader::Object(const json& obj, const std::string& where, const char* key) {
  const json* v = Field(obj, where, key);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Fail(Join(where, key), "must be an object");
    return nullptr;
  }
  return v;
}

const json* CataloguesReader::Array(const json& obj, const std::string& where, const char* key,
                                    std::size_t length, const std::string& lengthReason) {
  const json* v = Field(obj, where, key);
  if (!v) return nullptr;
  const std::string field = Join(where, key);
  if (!v->is_array()) {
    Fail(field, "must be a list");
    return nullptr;
  }
  const std::string why = lengthReason.empty() ? "" : ", " + lengthReason;
  if (length == 0 && v->empty()) {
    Fail(field, "must not be empty");
    return nullptr;
  }
  if (length != 0 && v->size() != length) {
    // For the enemy list this reads "must hold 28 entries, one per enemy type (has 27)".
    Fail(field, "must hold " + std::to_string(length) + " entries" + why + " (has " +
                    std::to_string(v->size()) + ")");
    return nullptr;
  }
  return v;
}

const json* CataloguesReader::Entry(const json& array, const std::string& arrayPath,
                                    std::size_t i) {
  // The index is not checked here: i must be below array.size(), as the loop in ForEachEntry
  // ensures.
  const json& e = array[i];
  if (!e.is_object()) {
    Fail(At(arrayPath, i), "must be an object");
    return nullptr;
  }
  return &e;
}

bool CataloguesReader::OneOf(const std::string& field, const std::string& value,
                             const std::vector<std::string>& choices) {
  for (const auto& c : choices) {
    if (c == value) return true;
  }
  std::string list;
  for (const auto& c : choices) list += (list.empty() ? "\"" : ", \"") + c + "\"";
  Fail(field, "\"" + value + "\" must be one of " + list);
  return false;
}
