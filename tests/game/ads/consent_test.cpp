// The consent scene: the country picker, the consent answer and what is stored of it.
#include <algorithm>
#include <fstream>

#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "game/ads/consent_list.h"
#include "game/state/persistence.h"
#include "tests/game/ads/ads_fixture.h"

namespace ads_tests {
namespace {

using game::Consent;
using testing_support::TestGame;

// Opens the consent scene afresh for each test and runs one frame, so its components are awake
// before anything is read. The helpers look at what the player would see (labels, visible objects)
// and at what is stored, which the tests keep apart because the two change at different moments.
class ConsentScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game.load("gdpr");
    game.frames(1);
  }
  engine::Dropdown& list() { return *game.find("CountryList")->dropdown; }
  // Compares the full text, leading space included, and gives -1 when no entry matches.
  int index_of(const std::string& text) {
    auto& o = list().options;
    auto it = std::find_if(o.begin(), o.end(), [&](const auto& e) { return e.text == text; });
    return it == o.end() ? -1 : static_cast<int>(it - o.begin());
  }
  // Posts the choice to the engine and runs a frame, so it happens within the frame loop. A failed
  // ASSERT leaves this helper only; the calling test goes on.
  void choose(const std::string& text) {
    int i = index_of(text);
    ASSERT_GE(i, 0) << text << " is not in the picker";
    game.engine().post([this, i] { game.engine().choose(*game.find("CountryList"), i); });
    game.frames(1);
  }
  std::string kuni() { return game.find("KUNI")->label->text; }
  // Takes the parents into account: an object inside a hidden panel does not count as shown.
  bool shown(const std::string& name) { return game.find(name)->active_in_hierarchy(); }
  int stored(const std::string& key) { return game.engine().prefs().get_int(key); }
  // Asks for the keys and not their values, so a stored 0 counts as stored too.
  bool stored_any() { return game.engine().prefs().has_key("gd000") || game.engine().prefs().has_key("gd001"); }
  // Counts the loads since the game began, which shows a scene that was loaded twice even when the
  // final scene looks right.
  long loads_of(const std::string& scene) {
    auto s = scenes_loaded(game);
    return std::count(s.begin(), s.end(), scene);
  }
  TestGame game;
};

TEST_F(ConsentScene, PickerListsJapanThenKoreaThenEveryOtherCodeInOrder) {
  const auto& o = list().options;
  ASSERT_EQ(o.size(), 249u);
  EXPECT_EQ(o[0].text, " Japan");
  EXPECT_EQ(o[0].picture, "flags/JP.png");
  EXPECT_EQ(o[1].text, " Korea");
  EXPECT_EQ(o[1].picture, "flags/KR.png");
  // Starts by comparing entries 2 and 3, since Japan and Korea stand outside the order. The
  // pictures differ only in the country code, so this orders the codes, and the strict comparison
  // also rules out a repeated one.
  for (size_t i = 3; i < o.size(); ++i) EXPECT_LT(o[i - 1].picture, o[i].picture) << "entry " << i;
  for (const auto& e : o) {
    // Exactly one leading space: the consent list is matched by exact text, so a second space or
    // none would make a country go unasked.
    EXPECT_EQ(e.text.rfind(" ", 0), 0u) << e.text;
    EXPECT_NE(e.text.substr(0, 2), "  ") << e.text;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CONTENT_DIR) / "art" / e.picture)) << e.picture;
  }
  // Every name asked about is offered exactly once.
  for (auto name : game::kConsentCountries)
    EXPECT_EQ(std::count_if(o.begin(), o.end(), [&](const auto& e) { return e.text == name; }), 1) << name;
  // Nothing chosen yet: Japan.
  EXPECT_EQ(kuni(), " Japan");
  EXPECT_EQ(game.find("CountryName")->label->text, " Japan, JP");
  EXPECT_EQ(game.find("Flag")->image->picture, "flags/JP.png");
}

TEST_F(ConsentScene, ChoosingAnEntryShowsItsFlagNameAndCode) {
  struct Case {
    const char* name;
    const char* code;
  };
  // The choices follow each other in one scene, so each must replace the one before. Japan comes
  // last to show that the starting entry can be chosen again.
  for (Case c : {Case{" Iceland", "IS"}, Case{" Korea", "KR"}, Case{" Czech Republic", "CZ"}, Case{" Zimbabwe", "ZW"},
                 Case{" Japan", "JP"}}) {
    SCOPED_TRACE(c.name);
    choose(c.name);
    EXPECT_EQ(kuni(), c.name);
    EXPECT_EQ(game.find("CountryName")->label->text, std::string(c.name) + ", " + c.code);
    EXPECT_EQ(game.find("Flag")->image->picture, std::string("flags/") + c.code + ".png");
    // The closed drop-down has a flag of its own, apart from the large one, and both must follow
    // the choice.
    EXPECT_EQ(game.find("Canvas/CountryList/CaptionFlag")->image->picture, std::string("flags/") + c.code + ".png");
  }
}

// The text KUNI holds when the player confirms, and whether the consent question follows.
struct SelectCase {
  const char* text;
  bool from_picker;  // chosen in the drop-down; otherwise written straight into KUNI
  bool asks;
};

// Adds a parameter to the scene fixture, whose SetUp still runs for each case, so no answer
// carries over from one case to the next.
class SelectButton : public ConsentScene, public ::testing::WithParamInterface<SelectCase> {};

// Confirms a country and follows it down one of two paths: a listed one opens the question in GDAD
// and stays there, any other shows TANK, stores its answer and moves on to the title.
TEST_P(SelectButton, AsksListedCountriesAndHandsEveryOtherOverToTheTitle) {
  const SelectCase& c = GetParam();
  if (c.from_picker) {
    choose(c.text);
  } else {
    // Skips the picker to try spellings it does not offer: no leading space, another case, a
    // trailing space, no text. None of them may match a listed country.
    game.find("KUNI")->label->text = c.text;
  }
  call_now(game, "gdprSystem", "Selectbutton");
  // Set in memory on both paths, even while the question is still open. What tells an answered
  // question from an open one is the stored keys, checked below.
  EXPECT_TRUE(consent(game, Consent::ConsentDone));
  EXPECT_FALSE(consent(game, Consent::NonPersonalAds));
  EXPECT_EQ(shown("GDAD"), c.asks);
  EXPECT_EQ(shown("TANK"), !c.asks);
  if (c.asks) {
    EXPECT_FALSE(stored_any()) << "nothing is stored before the player answers";
  } else {
    EXPECT_EQ(stored("gd000"), 1);
    EXPECT_EQ(stored("gd001"), 0);
    // The key itself must be there, so the 0 is a saved answer.
    EXPECT_TRUE(game.engine().prefs().has_key("gd001"));
  }
  // Long enough for the move to the title. For a listed country the same wait shows that the
  // question does not time out.
  game.wait(7);
  EXPECT_EQ(game.engine().scene_name(), c.asks ? "gdpr" : "vesktitle");
}

INSTANTIATE_TEST_SUITE_P(Names, SelectButton,
                         ::testing::Values(SelectCase{" Japan", true, false}, SelectCase{" Korea", true, false},
                                           SelectCase{" Iceland", true, true},
                                           SelectCase{" United Kingdom of Great Britain", true, true},
                                           SelectCase{" Luxembourg", true, true},
                                           SelectCase{" Dominican Republic", true, true},
                                           SelectCase{" Czech Republic", true, true},
                                           SelectCase{"Iceland", false, false}, SelectCase{" iceland", false, false},
                                           SelectCase{" ICELAND", false, false}, SelectCase{" Iceland ", false, false},
                                           SelectCase{"", false, false}));

TEST(ConsentList, HoldsEachNameOnceWithOneLeadingSpace) {
  // The 32 countries whose players are asked, as the picker spells them.
  const std::set<std::string_view> expected = {
      " Iceland", " Ireland", " United Kingdom of Great Britain", " Italy", " Estonia", " Austria", " Netherlands",
      " Cyprus", " Greece", " Croatia", " Sweden", " Spain", " Slovakia", " Slovenia", " Dominican Republic",
      " Denmark", " Germany", " Norway", " Hungary", " Finland", " France", " Bulgaria", " Belgium", " Poland",
      " Portugal", " Malta", " Latvia", " Lithuania", " Liechtenstein", " Romania", " Luxembourg", " Czech Republic"};
  // Compared as sets, so order does not matter. A set also hides repeats, which is why the loop
  // below counts each name in the list itself.
  EXPECT_EQ(std::set<std::string_view>(game::kConsentCountries.begin(), game::kConsentCountries.end()), expected);
  for (auto name : game::kConsentCountries) {
    EXPECT_EQ(name.substr(0, 1), " ");
    EXPECT_NE(name.substr(0, 2), "  ");
    EXPECT_EQ(std::count(game::kConsentCountries.begin(), game::kConsentCountries.end(), name), 1) << name;
  }
}

TEST_F(ConsentScene, AcceptingStoresBothFlagsAndGoesToTheTitle) {
  choose(" Iceland");
  ASSERT_TRUE(game.tap("SelectButton"));
  ASSERT_TRUE(shown("GDAD"));
  ASSERT_TRUE(game.tap("YesButton"));
  EXPECT_TRUE(shown("TANK"));
  // Read straight after the tap, before the fade ends: the answer is stored when it is given, not
  // when the title loads.
  EXPECT_EQ(stored("gd000"), 1);
  EXPECT_EQ(stored("gd001"), 1);
  // Still fading out just before the interval ends; the title afterwards.
  game.wait(2.9);
  EXPECT_EQ(game.engine().scene_name(), "gdpr");
  // Brings the total to 3.1 seconds, so the change of scene falls between 2.9 and 3.1.
  game.wait(0.2);
  EXPECT_EQ(game.engine().scene_name(), "vesktitle");
  EXPECT_TRUE(consent(game, Consent::ConsentDone));
  EXPECT_TRUE(consent(game, Consent::NonPersonalAds));
}

// Declining opens a second question, APPEND, over the first. AppNo closes it and leaves GDAD in
// place, ready to be declined again; AppYes quits. Neither way stores a key, so the next start
// asks again.
TEST_F(ConsentScene, DecliningThenGoingBackReturnsToTheQuestionWithNothingStored) {
  choose(" Iceland");
  ASSERT_TRUE(game.tap("SelectButton"));
  ASSERT_TRUE(game.tap("NoButton"));
  EXPECT_TRUE(shown("APPEND"));
  EXPECT_TRUE(shown("GDAD"));
  ASSERT_TRUE(game.tap("AppNo"));
  EXPECT_FALSE(shown("APPEND"));
  EXPECT_TRUE(shown("GDAD"));
  EXPECT_FALSE(game.platform().quit_requested());
  ASSERT_TRUE(game.tap("NoButton"));
  ASSERT_TRUE(game.tap("AppYes"));
  EXPECT_TRUE(game.platform().quit_requested());
  EXPECT_FALSE(stored_any());
}

// Japan, the starting entry, goes straight to the fade. The second confirmation calls the
// operation itself, so it is tested even if the button could no longer be tapped. A second fade
// would show up as a second load of the title.
TEST_F(ConsentScene, ASecondConfirmationDuringTheFadeStartsNothing) {
  ASSERT_TRUE(game.tap("SelectButton"));
  call_now(game, "gdprSystem", "Selectbutton");
  game.wait(8);
  EXPECT_EQ(loads_of("vesktitle"), 1);
}

// The same for a listed country, with both a repeated accept and a late confirmation while the
// first accept is fading out.
TEST_F(ConsentScene, ASecondAcceptDuringTheFadeStartsNothing) {
  choose(" Iceland");
  call_now(game, "gdprSystem", "Selectbutton");
  call_now(game, "gdprSystem", "YesButton");
  call_now(game, "gdprSystem", "YesButton");
  call_now(game, "gdprSystem", "Selectbutton");
  game.wait(8);
  EXPECT_EQ(loads_of("vesktitle"), 1);
}

TEST(ConsentPrivacyPolicy, OpensTheJapanesePageOnlyForJapanese) {
  struct Case {
    const char* language;
    const char* key;
  };
  // "ja-JP" stands for tags with a region, which must count as Japanese too.
  for (Case c : {Case{"ja", "privacy_policy_ja"}, Case{"ja-JP", "privacy_policy_ja"}, Case{"en", "privacy_policy_en"},
                 Case{"fr", "privacy_policy_en"}, Case{"ko", "privacy_policy_en"}}) {
    SCOPED_TRACE(c.language);
    platform::HeadlessOptions o;
    o.language = c.language;
    // The language is an option of the platform, so each case needs a game of its own.
    TestGame g(std::nullopt, std::nullopt, o);
    g.load("gdpr");
    g.frames(1);
    const auto& links = g.engine().settings().at("links");
    ASSERT_TRUE(g.tap("PrivacyPolicy"));
    auto urls = g.platform().recorder().take_new("urls");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].get<std::string>(), links.at(c.key).get<std::string>());
    // Reading the policy is not an answer: neither the question nor the fade starts, and the scene
    // stays.
    EXPECT_FALSE(g.find("GDAD")->active_in_hierarchy());
    EXPECT_FALSE(g.find("TANK")->active_in_hierarchy());
    EXPECT_EQ(g.engine().scene_name(), "gdpr");
  }
}

TEST_F(ConsentScene, APlayerPicksFromTheOpenList) {
  ASSERT_TRUE(game.tap("CountryList"));
  ASSERT_TRUE(shown("Canvas/CountryPicker/List"));
  // Japan's page first; Iceland is entry 2 + its place among the codes after KR.
  int iceland = index_of(" Iceland");
  // The list shows ten rows a page. An entry at index 47, for instance, is four pages down in
  // Row7: 47 / 10 = 4 and 47 % 10 = 7.
  for (int page = 0; page < iceland / 10; ++page) ASSERT_TRUE(game.tap("PageDown"));
  engine::Object* row = game.find("Canvas/CountryPicker/List/Row" + std::to_string(iceland % 10));
  EXPECT_EQ(row->find_child("Text")->label->text, " Iceland");
  ASSERT_TRUE(game.tap(row->path()));
  EXPECT_FALSE(shown("Canvas/CountryPicker/List"));
  EXPECT_EQ(kuni(), " Iceland");
  EXPECT_EQ(game.find("CountryName")->label->text, " Iceland, IS");
  // The last page shows only the entries left.
  ASSERT_TRUE(game.tap("CountryList"));
  // More taps than the 24 needed, and their results are ignored, so this ends on the last page.
  // The 249 entries fill 24 pages and leave 9, which take Row0 to Row8.
  for (int page = 0; page < 30; ++page) game.tap("PageDown");
  EXPECT_TRUE(shown("Canvas/CountryPicker/List/Row8"));
  EXPECT_FALSE(shown("Canvas/CountryPicker/List/Row9"));
  // Closing the list without picking keeps the earlier choice.
  ASSERT_TRUE(game.tap("Close"));
  EXPECT_EQ(kuni(), " Iceland");
}

// A damaged country set is reported and the screen still works: nothing matches.
TEST(ConsentCountrySet, ADamagedFileIsReportedAndNoCountryIsListed) {
  // The real scene is put into a made-up content folder, so the country file is the damaged part.
  std::ifstream scene(std::string(CONTENT_DIR) + "/scenes/gdpr.json");
  std::string scene_text((std::istreambuf_iterator<char>(scene)), {});
  struct Case {
    const char* file;
    const char* error;
  };
  // The cases run from a cut-off file, through valid JSON with a missing country, a lower-case
  // code or an object in place of the list, to a number too large for a double and a byte that is
  // not valid UTF-8. The parser rejects the last two, so they are reported as bad JSON.
  for (Case c : {Case{"{\"countries\": [", "countries.json: bad JSON"},
                 Case{R"({"countries": [{"code": "JP", "name": " Japan", "flag": "flags/JP.png"}]})",
                      "countries.json: no entry for KR"},
                 Case{R"({"countries": [{"code": "jp", "name": " Japan", "flag": "f"}]})", "not two capital letters"},
                 Case{R"({"countries": {}})", "\"countries\" list"},
                 Case{R"({"countries": [1e400]})", "countries.json: bad JSON"},
                 Case{"{\"countries\": [{\"code\": \"\xff\"}]}", "countries.json: bad JSON"}}) {
    SCOPED_TRACE(c.file);
    testing_support::FixtureContent content;
    content.scene("gdpr", scene_text);
    // A bare title scene, so that the move after confirming has somewhere to go.
    content.scene("vesktitle", R"({"objects": [{"name": "Title"}]})");
    content.file("countries.json", c.file);
    TestGame g(content.path());
    g.load("gdpr");
    g.frames(1);
    auto log = g.log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(c.error) != std::string::npos; }))
        << "log: " << ::testing::PrintToString(log);
    EXPECT_TRUE(g.find("CountryList")->dropdown->options.empty());
    EXPECT_EQ(g.find("KUNI")->label->text, "");
    // With no entry to choose, the text matches no listed country, so confirming leads to the
    // title without the question.
    ASSERT_TRUE(g.tap("SelectButton"));
    EXPECT_TRUE(g.find("TANK")->active_in_hierarchy());
    g.wait(7);
    EXPECT_EQ(g.engine().scene_name(), "vesktitle");
  }
}

// Real runs of the program sharing one data folder.
TEST(ConsentRuns, FirstRunAsksAndLaterRunsSkipTheScreen) {
  // Both runs use this folder, and it is removed at the end, so it has to outlive them.
  testing_support::TempDir data;
  // Confirms the starting entry, Japan, which is not asked about. Its answer is stored without a
  // question.
  ProgramRun first = run_program(data.path(), "wait 3.2\nexpect scene gdpr\ntap SelectButton\nwait 7\nexpect scene vesktitle\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ProgramRun second = run_program(data.path(), "wait 3.2\nexpect scene vesktitle\nstate\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  // Index 0 alone is set: consent is done, and the flag for non-personal ads is not.
  EXPECT_NE(second.out.find("\"consent\":[0]"), std::string::npos) << second.out;
}

// Quits after the country is confirmed but before the question is answered. The script sees flag 0
// set in memory, yet the next run must find it at 0 and ask again.
TEST(ConsentRuns, QuittingFromTheConfirmationStoresNothing) {
  testing_support::TempDir data;
  ProgramRun first = run_program(data.path(),
                          "choose CountryList \" Iceland\"\ntap SelectButton\nexpect consent 0 1\n"
                          "tap NoButton\ntap AppYes\n",
                          {"--start-scene", "gdpr"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  std::ifstream prefs(data.path() / "prefs.json");
  std::string stored((std::istreambuf_iterator<char>(prefs)), {});
  // "gd0" is the start of both keys, gd000 and gd001, so one search covers them. A prefs file that
  // was not written reads as empty text and passes as well.
  EXPECT_EQ(stored.find("gd0"), std::string::npos) << stored;
  ProgramRun second = run_program(data.path(), "wait 3.2\nexpect scene gdpr\nexpect consent 0 0\n");
  EXPECT_EQ(second.exit_code, 0) << second.err;
}

}  // namespace
}  // namespace ads_tests
