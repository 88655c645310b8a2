// The hint table as written for the game on the small rooms: the files it was computed
// from with their digests, the flags of its keys, its steps and the fewest taps of a new
// game; and the hint texts' reach over the steps it names, a missing or broken text told.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/checker/fixture_rooms.h"
#include "tools/checker/hint_file.h"
#include "tools/checker/verdict.h"

namespace checker_tests {
namespace {

// Every step named, with three texts in every language.
nlohmann::json texts_for(const std::vector<std::string>& steps) {
  nlohmann::json out = {{"steps", nlohmann::json::object()}};
  for (const auto& s : steps)
    for (const char* lang : checker::kHintLanguages) out["steps"][s][lang] = {"a nudge", "a pointer", "the answer"};
  return out;
}

TEST(HintFile, RecordsItsSourcesAndGivesANewGameItsFewestTaps) {
  for (const FixtureRoom& c : fixture_rooms()) {
    // A set with a place that cannot finish has no entry: the rooms without dead ends.
    if (c.dead_ends || !(c.taps[1] || c.taps[2] || c.taps[3])) continue;
    SCOPED_TRACE(c.name);
    LoadedRoom loaded(c);
    ASSERT_EQ(loaded.error, "");
    checker::Room& room = loaded.room;
    checker::RuleBook book(room);
    const auto table = checker::hint_table(book, room.new_game());
    const auto json = nlohmann::json::parse(checker::to_json(table, room));

    const auto files = checker::read_room_files(loaded.content.path());
    ASSERT_EQ(files.sources.size(), 2u);
    for (const auto& s : files.sources) EXPECT_EQ(json["sources"][s.file], s.digest) << s.file;
    std::vector<size_t> flags = json["flags"];
    EXPECT_EQ(std::count(flags.begin(), flags.end(), static_cast<size_t>(game::select_item(1))), 0)
        << "the selection is no part of a key";
    std::vector<std::string> steps = json["steps"];
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    auto named = checker::named_steps(table, room);
    std::sort(named.begin(), named.end());
    EXPECT_EQ(steps, named);
    ASSERT_EQ(json["sets"].size(), table.entries.size());
    for (const auto& set : json["sets"])
      for (size_t k = 2; k < set.size(); ++k) EXPECT_LT(set[k][0].get<size_t>(), steps.size());

    // A new game's set holds no flag, and its taps are at most those to the nearest ending.
    const auto verdict = checker::check(room);
    size_t fewest = SIZE_MAX;
    for (int e = 1; e <= 3; ++e)
      if (verdict.shortest[e]) fewest = std::min(fewest, verdict.shortest[e]->size());
    const auto home = std::find_if(json["sets"].begin(), json["sets"].end(), [](const auto& s) { return s[0] == "0"; });
    ASSERT_NE(home, json["sets"].end());
    // Taps on the item bar are no steps between places, so the table may count fewer.
    EXPECT_GE((*home)[1].get<size_t>(), 1u);
    EXPECT_LE((*home)[1].get<size_t>(), fewest);
  }
}

TEST(HintFile, CoverageTellsEveryStepWithoutItsTexts) {
  // Item 9's pickup before the endings: a step that a hint names.
  const auto rooms = fixture_rooms();
  const auto it = std::find_if(rooms.begin(), rooms.end(),
                               [](const FixtureRoom& r) { return std::string(r.name).find("item 9's pickup") != std::string::npos; });
  ASSERT_NE(it, rooms.end());
  LoadedRoom loaded(*it);
  ASSERT_EQ(loaded.error, "");
  checker::RuleBook book(loaded.room);
  const auto table = checker::hint_table(book, loaded.room.new_game());
  const auto steps = checker::named_steps(table, loaded.room);
  ASSERT_NE(std::find(steps.begin(), steps.end(), "MovesVesk.Item9get1vesk"), steps.end());

  const auto whole = checker::coverage(table, loaded.room, texts_for(steps).dump());
  EXPECT_EQ(whole.uncovered, 0u);
  EXPECT_TRUE(whole.missing.empty());

  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
  };
  const Case cases[] = {
      {"a language missing", [](nlohmann::json& t) { t["steps"]["MovesVesk.Item9get1vesk"].erase("ko"); }},
      {"a level short", [](nlohmann::json& t) { t["steps"]["MovesVesk.Item9get1vesk"]["en"].erase(2); }},
      {"an empty text", [](nlohmann::json& t) { t["steps"]["MovesVesk.Item9get1vesk"]["ja"][0] = ""; }},
      {"the step missing", [](nlohmann::json& t) { t["steps"].erase("MovesVesk.Item9get1vesk"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texts = texts_for(steps);
    c.spoil(texts);
    const auto cover = checker::coverage(table, loaded.room, texts.dump());
    EXPECT_GT(cover.uncovered, 0u);
    EXPECT_EQ(cover.missing, std::vector<std::string>{"MovesVesk.Item9get1vesk"});
  }
  for (const std::string broken : {"", "{\"steps\": ", "[]", "{\"steps\": []}"}) {
    SCOPED_TRACE(broken);
    const auto cover = checker::coverage(table, loaded.room, broken);
    EXPECT_EQ(cover.uncovered, table.sets);
    EXPECT_EQ(cover.missing, std::vector<std::string>{"(the hint texts cannot be read)"});
  }
}

}  // namespace
}  // namespace checker_tests
