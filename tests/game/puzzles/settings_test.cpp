// The puzzle settings: lock answers and the ending scene's links, checked at start.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/settings_checks.h"
#include "game/puzzles/ending_links.h"
#include "game/shell/links.h"
#include "game/puzzles/lock_answers.h"
#include "tests/support/test_game.h"
#include "tests/support/web_address_cases.h"

namespace puzzle_tests {
namespace {

using game::puzzles::check_lock_answers;
using game::puzzles::check_web_link;

// Builds a complete set of answers that the check accepts, so a test can spoil one entry and know
// that entry caused the message. Some values sit on a limit: lock 3 is all nines, the top of its
// range, and lock 5 holds both 3 and 0, the ends of its range.
nlohmann::json good_locks() {
  return {{"Veskbox1Answer", {1, 2, 3, 4}}, {"Veskbox2Answer", {0, 1, 0, 1, 0, 1, 0, 1, 0}},
          {"Veskbox3Answer", {9, 9, 9, 9}}, {"Veskbox4Answer", {0, 0, 0}},
          {"Veskbox5Answer", {3, 2, 1, 0}}, {"Veskbox6Answer", {5, 6, 7}},
          {"Veskbox7Answer", {0, 1, 2, 3, 0}}};
}

// Each row changes a fresh set of answers and names the message it must produce. The rows cover
// wrong length, values past either limit, text, fractions, a missing lock, an unknown lock and a
// value that is no object at all.
TEST(LockAnswers, EachEntryMustFitItsLock) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {"as given", [](nlohmann::json&) {}, ""},
      {"lock 1 too short", [](nlohmann::json& l) { l["Veskbox1Answer"] = {1, 2, 3}; },
       "Veskbox1Answer: expected 4 whole numbers from 0 to 9, found [1,2,3]"},
      {"lock 2 not on/off", [](nlohmann::json& l) { l["Veskbox2Answer"][4] = 2; },
       "Veskbox2Answer: expected 9 whole numbers from 0 to 1, found [0,1,0,1,2,1,0,1,0]"},
      {"lock 5 symbol past its four", [](nlohmann::json& l) { l["Veskbox5Answer"] = {0, 4, 0, 0}; },
       "Veskbox5Answer: expected 4 whole numbers from 0 to 3"},
      {"lock 7 negative", [](nlohmann::json& l) { l["Veskbox7Answer"][0] = -1; }, "Veskbox7Answer: expected 5"},
      {"lock 4 a text", [](nlohmann::json& l) { l["Veskbox4Answer"] = "123"; }, "Veskbox4Answer: expected 3"},
      {"lock 6 fractions", [](nlohmann::json& l) { l["Veskbox6Answer"] = {1.5, 2, 3}; }, "Veskbox6Answer: expected 3"},
      {"lock 3 missing", [](nlohmann::json& l) { l.erase("Veskbox3Answer"); }, "Veskbox3Answer: no answer"},
      {"unknown lock", [](nlohmann::json& l) { l["Veskbox8Answer"] = {1}; }, "Veskbox8Answer: no such lock"},
      {"not an object", [](nlohmann::json& l) { l = nlohmann::json::array({1, 2}); }, "expected an object of lock answers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for every row, because the change edits it in place; a shared copy would carry
    // one row's damage into the next.
    nlohmann::json locks = good_locks();
    c.change(locks);
    std::string got = check_lock_answers({{"locks", locks}});
    // An accepted set must give exactly the empty string. Other rows look for their text anywhere
    // in the message, so a row may state only its start, as lock 7 does with "expected 5".
    if (c.error.empty()) EXPECT_EQ(got, "");
    else EXPECT_NE(got.find(c.error), std::string::npos) << got;
  }
  // A settings file without any answers is accepted: its locks simply never open.
  EXPECT_EQ(check_lock_answers(nlohmann::json::object()), "");
}

// The check returns an empty string for an address it accepts, so emptiness is compared directly
// with the case's web mark.
TEST(EndingLinks, OnlyWebAddressesWithAHostPass) {
  for (const auto& c : testing_support::kWebAddressCases)
    EXPECT_EQ(check_web_link(c.address).empty(), c.web) << c.name << ": " << c.address;
}

// Ties the ending buttons to the links setting: a button whose key is absent from kLinkKeys fails
// here, named by its operation.
TEST(EndingLinks, EveryEndingButtonOpensAKeyOfTheLinksSetting) {
  for (const auto& l : game::puzzles::kEndingLinks)
    EXPECT_NE(std::find(game::kLinkKeys.begin(), game::kLinkKeys.end(), l.key), game::kLinkKeys.end()) << l.op;
  // The check of the links setting then covers the ending's addresses too.
  std::ifstream in(std::string(CONTENT_DIR) + "/settings.json");
  auto settings = nlohmann::json::parse(in);
  // Only this one address is replaced in the real settings, with a scheme that is not a web one,
  // so the message must name the key "review".
  settings["links"]["review"] = "market://details?id=1";
  EXPECT_NE(game::check_links(settings).find("review"), std::string::npos);
}

TEST(PuzzleSettings, TheGamesOwnSettingsPassAndHoldEveryAnswerAndLink) {
  std::ifstream in(std::string(CONTENT_DIR) + "/settings.json");
  ASSERT_TRUE(in);
  auto settings = nlohmann::json::parse(in);
  EXPECT_EQ(engine::check_settings(settings), std::vector<std::string>{});
  for (const auto& lock : game::puzzles::kLocks) {
    // The result is a variant, and a list of whole numbers is the alternative that means a usable
    // answer was found.
    auto answer = game::puzzles::lock_answer(settings, lock);
    EXPECT_TRUE(std::holds_alternative<std::vector<int>>(answer)) << lock.type;
  }
  for (const auto& l : game::puzzles::kEndingLinks) {
    // This must come before the lookup below: indexing a non-const JSON object with an absent key
    // would insert a null instead of reporting the gap.
    ASSERT_TRUE(settings["links"].contains(std::string(l.key))) << l.op;
    EXPECT_EQ(game::puzzles::check_web_link(settings["links"][std::string(l.key)]), "") << l.op;
  }
}

// Runs the whole program rather than the check alone, to show that a bad answer ends it with exit
// code 2 before any preferences are written.
TEST(PuzzleSettings, ABadAnswerStopsTheProgramNamingTheLock) {
  testing_support::FixtureContent content;
  content.scene("splash", R"({"objects": []})");
  nlohmann::json locks = good_locks();
  // Three numbers where lock 5 needs four; the other locks stay valid, so the error can only
  // concern this one.
  locks["Veskbox5Answer"] = {1, 2, 3};
  content.settings(nlohmann::json{{"locks", locks}}.dump());
  testing_support::TempDir data;
  auto r = testing_support::run_app({"--headless", "--content", content.path().string(), "--data-dir", data.path().string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("settings.json: locks: Veskbox5Answer: expected 4 whole numbers"), std::string::npos) << r.err;
  // Nothing was stored.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.json"));
}

}  // namespace
}  // namespace puzzle_tests
