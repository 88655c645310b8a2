// The hint table as the game reads it (content/hint_steps.json), and the reach of the
// hint texts (content/hints.json) over the steps it names.
#include "tools/checker/hint_file.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/state/flags.h"

namespace checker {

namespace {

// The progress flags a key is made of, in order: every flag a state holds but the selection.
std::vector<size_t> key_flags(const Room& room) {
  std::vector<size_t> out;
  for (size_t i : room.progress_flags()) {
    // The test takes the whole index range from select_item(1) to select_item(10), so it relies on
    // no other progress flag lying between them.
    const bool selection = i >= static_cast<size_t>(game::select_item(1)) && i <= static_cast<size_t>(game::select_item(10));
    if (!selection) out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::string> named_steps(const HintTable& table, const Room& room) {
  std::vector<std::string> names;
  auto add = [&](int move) {
    const std::string name = step_name(room.moves()[static_cast<size_t>(move)]);
    // Different moves can share a step name, so repeats are dropped by name and not by move
    // number.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const auto& e : table.entries) {
    add(e.usual);
    for (const auto& other : e.elsewhere) add(other.move);
  }
  return names;
}

std::string to_json(const HintTable& table, const Room& room) {
  const auto& sources = room.sources();
  const auto flags = key_flags(room);
  auto names = named_steps(table, room);
  // Sorting makes a step's number depend on which names occur, not on the order of the entries.
  // The rows below refer to steps by these positions, so the list must not change after this.
  std::sort(names.begin(), names.end());
  auto index = [&](int move) {
    const std::string name = step_name(room.moves()[static_cast<size_t>(move)]);
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  std::string out = "{\n\"about\": \"Written by completability_check --write-hints: per set of progress flags, the next steps to the nearest ending.\",\n\"sources\": {";
  for (size_t k = 0; k < sources.size(); ++k)
    out += (k ? ", \"" : "\"") + sources[k].file + "\": \"" + sources[k].digest + "\"";
  out += "},\n\"flags\": [";
  for (size_t k = 0; k < flags.size(); ++k) out += (k ? ", " : "") + std::to_string(flags[k]);
  out += "],\n\"steps\": [\n";
  for (size_t k = 0; k < names.size(); ++k) out += "  \"" + names[k] + "\"" + (k + 1 < names.size() ? ",\n" : "\n");
  out += "],\n\"sets\": [\n";
  for (size_t k = 0; k < table.entries.size(); ++k) {
    const HintEntry& e = table.entries[k];
    // Bit b of the key stands for flags[b], not for flag number b, so a reader needs the "flags"
    // list written above in the same order. With flags 3, 7, 9 and only 3 and 9 set, the key is
    // binary 101, written "5". The key has room for 64 flags at most.
    std::uint64_t key = 0;
    for (size_t b = 0; b < flags.size(); ++b)
      if (bit(e.flags, flags[b])) key |= 1ULL << b;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(key));
    // A row is key, taps, usual step, then one list per other step with its places after it: "5",
    // 4, [2], [5, 7, 8] means step 2 usually, but step 5 at 7 and 8.
    out += "  [\"" + std::string(hex) + "\", " + std::to_string(e.taps) + ", [" + std::to_string(index(e.usual)) + "]";
    for (const auto& other : e.elsewhere) {
      out += ", [" + std::to_string(index(other.move));
      for (int at : other.at) out += ", " + std::to_string(at);
      out += "]";
    }
    out += k + 1 < table.entries.size() ? "],\n" : "]\n";
  }
  out += "]\n}\n";
  return out;
}

HintCoverage coverage(const HintTable& table, const Room& room, const std::string& texts) {
  HintCoverage c;
  c.sets = table.sets;
  // Sets without an entry count as uncovered from the start; the loop below adds the entries that
  // lack a text. The subtraction is unsigned, so entries must not outnumber sets.
  c.uncovered = table.sets - table.entries.size();
  // With exceptions turned off, a syntax error gives a discarded value, which the next line tests.
  const auto json = nlohmann::json::parse(texts, nullptr, false);
  const bool readable = !json.is_discarded() && json.is_object() && json.contains("steps") && json["steps"].is_object();
  if (!readable) c.missing.push_back("(the hint texts cannot be read)");
  auto has_text = [&](const std::string& step) {
    if (!readable || !json["steps"].contains(step)) return false;
    const auto& t = json["steps"][step];
    for (const char* lang : kHintLanguages) {
      if (!t.is_object() || !t.contains(lang) || !t[lang].is_array() || t[lang].size() != kHintLevels) return false;
      for (const auto& level : t[lang])
        if (!level.is_string() || level.get<std::string>().empty()) return false;
    }
    return true;
  };
  for (const auto& e : table.entries) {
    bool covered = true;
    auto check = [&](int move) {
      const std::string name = step_name(room.moves()[static_cast<size_t>(move)]);
      if (has_text(name)) return;
      covered = false;
      // For unreadable texts the one message above stands alone, instead of every step being
      // listed.
      if (readable && std::find(c.missing.begin(), c.missing.end(), name) == c.missing.end()) c.missing.push_back(name);
    };
    check(e.usual);
    for (const auto& other : e.elsewhere) check(other.move);
    if (!covered) ++c.uncovered;
  }
  return c;
}

}  // namespace checker
