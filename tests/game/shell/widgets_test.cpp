// The ready-made widgets and letter counting.
#include <gtest/gtest.h>

#include "engine/ready_widgets.h"
#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// Letters are code points, not UTF-8 bytes, and letter_at counts from 0, so index 1 asks for the
// second one.
TEST(Letters, CountedAsCharacters) {
  struct Case {
    const char* text;
    size_t count;
    std::uint32_t second;
  };
  // 書斎 takes six bytes but counts 2, and the emoji takes four bytes but counts as one letter, so
  // the b after it is the third. The empty text has no second letter and gives 0.
  for (Case c : {Case{"", 0, 0}, Case{"a b", 3, ' '}, Case{"書斎", 2, 0x658E}, Case{"é!", 2, '!'},
                 Case{"a😀b", 3, 0x1F600}}) {
    EXPECT_EQ(engine::letter_count(c.text), c.count) << c.text;
    EXPECT_EQ(engine::letter_at(c.text, 1), c.second) << c.text;
  }
}

constexpr const char* kWidgets = R"({"name": "Canvas", "stretch": true, "children": [
  {"name": "Good", "size": [100, 100], "pos": [-300, 0], "image": {}, "button": [{"op": "LinkButton.Open"}],
   "components": [{"type": "LinkButton", "fields": {"url": "https://maker.test/games"}}]},
  {"name": "Bad", "size": [100, 100], "pos": [300, 0], "image": {}, "button": [{"op": "LinkButton.Open"}],
   "components": [{"type": "LinkButton", "fields": {"url": "market://details?id=x"}}]},
  {"name": "Bar", "components": [{"type": "ProgressBar", "fields": {"fill": "Canvas/Bar/Fill", "percent_label": "Canvas/Bar/Percent", "value": 0.25}}],
   "children": [{"name": "Fill", "size": [100, 10], "image": {}}, {"name": "Percent", "size": [100, 10], "label": {"text": ""}}]},
  {"name": "Source", "size": [10, 10], "label": {"text": "one"}},
  {"name": "Copy", "size": [10, 10], "label": {"text": ""}, "components": [{"type": "LabelCopier", "fields": {"source": "Canvas/Source"}}]},
  {"name": "Group", "size": [100, 100], "children": [
    {"name": "First", "size": [100, 100], "image": {}},
    {"name": "Second", "size": [100, 100], "image": {}},
    {"name": "Backdrop", "size": [100, 100], "image": {}, "components": [{"type": "SendToBack"}]}]}]})";

class Widgets : public ::testing::Test {
 protected:
  // The scene has to be written before the game is built on the content folder, hence the
  // optional.
  void SetUp() override {
    content.scene("widgets", scene(kWidgets));
    game.emplace(content.path());
    game->load("widgets");
  }
  FixtureContent content;
  // Declared after content so that it is destroyed first, while the content it runs on still
  // exists.
  std::optional<TestGame> game;
};

TEST_F(Widgets, ALinkButtonOpensOnlyAWebAddress) {
  ASSERT_TRUE(game->tap("Good"));
  EXPECT_EQ(take_strings(*game, "urls"), std::vector<std::string>{"https://maker.test/games"});
  game->log();
  // The tap itself succeeds, since the button is hit; the component then refuses the address,
  // because its scheme is neither http nor https.
  ASSERT_TRUE(game->tap("Bad"));
  EXPECT_TRUE(take_strings(*game, "urls").empty());
  auto log = game->log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("not an http or https address"), std::string::npos) << log[0];
}

TEST_F(Widgets, AProgressBarShowsItsValueAsFillAndPercent) {
  struct Case {
    float value;
    float fill;
    const char* percent;
  };
  // The fill keeps the exact value while the percentage is rounded: 0.999 fills 0.999 but reads
  // 100%, where cutting off would give 99%. Values outside 0 to 1 are clamped, so 1.7 gives 1.0
  // and -0.2 gives 0.0.
  for (Case c : {Case{0.25f, 0.25f, "25%"}, Case{0.999f, 0.999f, "100%"}, Case{1.7f, 1.0f, "100%"},
                 Case{-0.2f, 0.0f, "0%"}}) {
    ASSERT_TRUE(game->call("ProgressBar.SetValue", c.value));
    EXPECT_FLOAT_EQ(game->find("Fill")->image->fill_amount, c.fill);
    EXPECT_EQ(game->find("Percent")->label->text, c.percent);
  }
}

TEST_F(Widgets, ALabelCopierFollowsItsSourceEveryFrame) {
  game->frames(1);
  EXPECT_EQ(game->find("Copy")->label->text, "one");
  game->find("Source")->label->text = "two";
  game->frames(1);
  EXPECT_EQ(game->find("Copy")->label->text, "two");
}

TEST_F(Widgets, SendToBackMovesItsObjectBehindItsSiblingsAtCreation) {
  std::vector<std::string> order;
  // Backdrop is declared last in kWidgets yet comes first here; First and Second keep their order.
  for (const auto& child : game->find("Group")->children()) order.push_back(child->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Backdrop", "First", "Second"}));
  // Behind: a tap in the shared rectangle lands on the last sibling, not on the backdrop.
  auto p = game->engine().placement(*game->find("Group"));
  // The three children have the same size and position, so this point lies in all of them and only
  // the sibling order decides.
  EXPECT_EQ(game->engine().hit_test(p->cx, p->cy), game->find("Second"));
}

}  // namespace
}  // namespace shell_tests
