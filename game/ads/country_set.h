// The country set of the picker: content/countries.json, in the order the picker lists it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct Country {
  std::string code;  // ISO 3166-1 alpha-2, "JP"
  std::string name;  // display name with one leading space, " Japan"
  std::string flag;  // picture below content/art, "flags/JP.png"
};

// The picker's order: "JP" first, "KR" second, then every other code as the file
// sorts them. On a missing or damaged file: empty, and `error` says what is wrong.
std::vector<Country> load_country_set(const std::filesystem::path& content_dir, std::string* error);

}  // namespace game
