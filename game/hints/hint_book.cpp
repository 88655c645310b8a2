// Reading the hint table and texts, and choosing a step from the flags and the view.
#include "game/hints/hint_book.h"

#include <algorithm>
#include <charconv>

#include "platform/json_file.h"

namespace game {

namespace {

// Turns two JSON files into lookup tables and answers which hint fits the player's progress. load
// checks the shape of both documents before copying from them, which lets step_for index steps_
// without a test of its own. The header's step packs the key flags into a number, step_for finds
// the set stored under it and picks a step by view, and text finds that step's words. The strings
// text returns belong to the book and live no longer than it does.
const std::string kNone;

// Why the table cannot be used, or empty: every part is checked before it is taken in,
// so a damaged file gives an empty book, never a half-read one.
std::string check_table(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("flags") || !doc["flags"].is_array() || !doc.contains("steps") ||
      !doc["steps"].is_array() || !doc.contains("sets") || !doc["sets"].is_array())
    return "needs \"flags\", \"steps\" and \"sets\" lists";
  // step() gives each key flag one bit of a 64-bit key.
  if (doc["flags"].size() > 64) return "more than 64 key flags";
  for (const auto& f : doc["flags"])
    if (!f.is_number_unsigned() || f.get<std::uint64_t>() >= kProgressFlagCount) return "a key flag outside the store";
  for (const auto& s : doc["steps"])
    if (!s.is_string()) return "a step that is not a name";
  const size_t steps = doc["steps"].size();
  for (const auto& set : doc["sets"]) {
    // Three parts or more means at least one step, the usual one. The second part only has to be a
    // number; load does not use it.
    if (!set.is_array() || set.size() < 3 || !set[0].is_string() || !set[1].is_number())
      return "a set that is not [key, taps, [step], [step, views...]...]";
    for (size_t i = 2; i < set.size(); ++i) {
      const auto& named = set[i];
      if (!named.is_array() || named.empty()) return "a step of a set that is not [step, views...]";
      for (const auto& v : named)
        if (!v.is_number_unsigned()) return "a step of a set with a number that is not whole";
      if (named[0].get<std::uint64_t>() >= steps) return "a set naming a step outside the list";
    }
  }
  return "";
}

std::string check_texts(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_object()) return "needs a \"steps\" object";
  for (const auto& [step, langs] : doc["steps"].items()) {
    if (!langs.is_object()) return "step " + step + " has no languages";
    for (const auto& [lang, levels] : langs.items()) {
      // text() indexes by level, so the count must be exact. An empty string is allowed and makes
      // text() fall back to English.
      if (!levels.is_array() || levels.size() != kHintLevels) return "step " + step + " needs three levels in " + lang;
      for (const auto& t : levels)
        if (!t.is_string()) return "step " + step + " has a level that is not a text in " + lang;
    }
  }
  return "";
}

}  // namespace

std::shared_ptr<const HintBook> HintBook::load(const std::filesystem::path& content_dir) {
  auto book = std::make_shared<HintBook>();
  const auto table = platform::read_json_file(content_dir / "hint_steps.json");
  const auto texts = platform::read_json_file(content_dir / "hints.json");
  std::string why;
  if (table.status != platform::JsonFile::Ok) why = "hint_steps.json: " + table.error;
  else if (auto e = check_table(table.doc); !e.empty()) why = "hint_steps.json: " + e;
  else if (texts.status != platform::JsonFile::Ok) why = "hints.json: " + texts.error;
  else if (auto e = check_texts(texts.doc); !e.empty()) why = "hints.json: " + e;
  if (!why.empty()) {
    book->error_ = why;
    return book;
  }
  for (const auto& f : table.doc["flags"]) book->key_flags_.push_back(f.get<size_t>());
  for (const auto& s : table.doc["steps"]) book->steps_.push_back(s.get<std::string>());
  for (const auto& set : table.doc["sets"]) {
    const std::string hex = set[0].get<std::string>();
    std::uint64_t key = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), key, 16);
    // The whole string must be hexadecimal digits that fit 64 bits, without a 0x prefix: "1f"
    // gives 31, while "1fz" stops early and is refused.
    if (ec != std::errc() || end != hex.data() + hex.size()) {
      *book = HintBook();
      // Set after the reset, which clears the error along with the flags, steps and sets taken in
      // so far.
      book->error_ = "hint_steps.json: a key that is not hexadecimal";
      return book;
    }
    std::vector<Named> steps;
    for (size_t i = 2; i < set.size(); ++i) {
      Named named;
      named.step = static_cast<std::uint16_t>(set[i][0].get<size_t>());
      for (size_t v = 1; v < set[i].size(); ++v) named.at.push_back(set[i][v].get<int>());
      // step_for uses binary_search on these, which needs them sorted.
      std::sort(named.at.begin(), named.at.end());
      steps.push_back(std::move(named));
    }
    // If a key occurs twice, the later set replaces the earlier one.
    book->sets_[key] = std::move(steps);
  }
  for (const auto& [step, langs] : texts.doc["steps"].items())
    for (const auto& [lang, levels] : langs.items())
      for (const auto& t : levels) book->texts_[step][lang].push_back(t.get<std::string>());
  return book;
}

std::string HintBook::step_for(std::uint64_t key, int at) const {
  auto it = sets_.find(key);
  if (it == sets_.end() || it->second.empty()) return "";
  // Starts at 1, so views listed with the usual step have no effect. For a set with [2] and [7,
  // 12, 40], view 12 gives step 7 and view 13 gives step 2; where two steps name the same view,
  // the first listed wins.
  for (size_t i = 1; i < it->second.size(); ++i)
    if (std::binary_search(it->second[i].at.begin(), it->second[i].at.end(), at)) return steps_[it->second[i].step];
  return steps_[it->second.front().step];
}

const std::string& HintBook::text(const std::string& step, const std::string& language, int level) const {
  auto s = texts_.find(step);
  // The result is a reference, so a lasting empty string is needed; a temporary would dangle.
  if (s == texts_.end() || level < 0 || level >= kHintLevels) return kNone;
  auto l = s->second.find(language);
  if (l == s->second.end() || l->second[static_cast<size_t>(level)].empty()) l = s->second.find("en");
  if (l == s->second.end()) return kNone;
  return l->second[static_cast<size_t>(level)];
}

}  // namespace game
