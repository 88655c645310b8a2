// Reading content/countries.json; a damaged file is reported, never trusted.
#include "game/ads/country_set.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/json_file.h"

namespace game {

namespace {

// The two entries the picker lists first, in this order.
constexpr const char* kFirst[] = {"JP", "KR"};

// The casts matter because isupper has undefined behaviour for negative values, which a plain char
// can hold for bytes above 127.
bool is_code(const std::string& s) {
  return s.size() == 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
         std::isupper(static_cast<unsigned char>(s[1]));
}

// Returns the reason for the first fault found, or an empty string. Entries before a faulty one
// are already in `out` by then, so the caller must drop `out` on failure.
std::string read(const std::filesystem::path& file, std::vector<Country>& out) {
  auto read = platform::read_json_file(file);
  if (read.status != platform::JsonFile::Ok) return read.error;
  const nlohmann::json& doc = read.doc;
  if (!doc.is_object() || !doc.contains("countries") || !doc["countries"].is_array())
    return "expected an object with a \"countries\" list";
  std::set<std::string> seen;
  for (size_t i = 0; i < doc["countries"].size(); ++i) {
    const auto& e = doc["countries"][i];
    std::string where = "entry " + std::to_string(i) + ": ";
    if (!e.is_object()) return where + "expected an object";
    for (const char* key : {"code", "name", "flag"})
      if (!e.contains(key) || !e[key].is_string()) return where + "\"" + key + "\" must be a string";
    Country c{e["code"].get<std::string>(), e["name"].get<std::string>(), e["flag"].get<std::string>()};
    if (!is_code(c.code)) return where + "code \"" + c.code + "\" is not two capital letters";
    if (!seen.insert(c.code).second) return where + "code " + c.code + " appears twice";
    out.push_back(std::move(c));
  }
  // Both codes must be present, so the ordered list is sure to begin with them.
  for (const char* code : kFirst)
    if (!seen.count(code)) return std::string("no entry for ") + code;
  return "";
}

}  // namespace

std::vector<Country> load_country_set(const std::filesystem::path& content_dir, std::string* error) {
  std::vector<Country> all;
  std::string why = read(content_dir / "countries.json", all);
  if (!why.empty()) {
    if (error) *error = "countries.json: " + why;
    return {};
  }
  // Codes are unique by now, so the file's order has no influence: US, KR, DE, JP sorts to DE, JP,
  // KR, US, and the two passes below turn that into JP, KR, DE, US.
  std::sort(all.begin(), all.end(), [](const Country& a, const Country& b) { return a.code < b.code; });
  std::vector<Country> ordered;
  for (const char* code : kFirst)
    for (const auto& c : all)
      if (c.code == code) ordered.push_back(c);
  for (const auto& c : all)
    if (std::none_of(std::begin(kFirst), std::end(kFirst), [&](const char* f) { return c.code == f; }))
      ordered.push_back(c);
  // The caller's string may still hold an older message; clearing it makes empty mean success.
  if (error) error->clear();
  return ordered;
}

}  // namespace game
