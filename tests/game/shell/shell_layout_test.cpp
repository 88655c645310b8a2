// The shell as the player sees it in the game's own scenes: no control of one window under
// a control of another, notices that cover no control, and switches that show their state.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/engine.h"
#include "game/state/persistence.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

platform::Rect rect_of(TestGame& game, engine::Object& o) { return game.engine().placement(o)->bounds(); }

void each_button(engine::Object& o, const std::function<void(engine::Object&)>& visit) {
  if (o.button) visit(o);
  for (const auto& c : o.children()) each_button(*c, visit);
}

TEST(ShellLayout, NoCloseUpControlLiesUnderTheMenuButtonOrTheItemBar) {
  TestGame game;
  game.load("veskroom1");
  game.frames(1);
  engine::Object* strip = game.find("PanelItems");
  engine::Object* menu = game.find("MenuButton");
  engine::Object* bar = game.find("ItemBar");
  ASSERT_TRUE(strip && menu && bar);
  std::vector<std::pair<std::string, platform::Rect>> others{{"MenuButton", rect_of(game, *menu)}};
  each_button(*bar, [&](engine::Object& b) { others.emplace_back(b.name(), rect_of(game, b)); });
  int pages = 0;
  for (const auto& page : strip->children()) {
    // Page k is shown with the strip at 2500 k.
    strip->local_position.x = 2500.0f * static_cast<float>(pages++);
    each_button(*page, [&](engine::Object& b) {
      platform::Rect r = rect_of(game, b);
      for (const auto& [name, other] : others)
        EXPECT_TRUE(r.intersect(other).empty()) << b.path() << " overlaps " << name;
    });
  }
  EXPECT_EQ(pages, 41);
}

// With no connection the notice shows; it must leave every control of the scene, and the
// room's view heading at the top, in sight.
TEST(ShellLayout, TheNoConnectionNoticeCoversNoControl) {
  for (const char* scene : {"vesktitle", "veskroom1", "veskending1"}) {
    TestGame game;
    game.platform().set_reachable(false);
    game.load(scene);
    if (std::string(scene) == "veskroom1") {
      game.call("MovesWindowVesk.CloseStory");
      game.call("MovesWindowVesk.CloseHowtoplay");
      game.wait(1);
    }
    game.frames(1);
    engine::Object* notice = game.find("NetworkWindow");
    ASSERT_TRUE(notice && notice->active_in_hierarchy()) << scene;
    platform::Rect covered = rect_of(game, *notice);
    for (engine::Object* b : game.engine().tappable_objects())
      EXPECT_TRUE(covered.intersect(rect_of(game, *b)).empty()) << scene << ": the notice covers " << b->path();
    if (std::string(scene) == "veskroom1")
      EXPECT_GT(covered.y, 400) << "the top of the room holds the view's heading";
  }
}

// The button in force is lit and the other dimmed, whichever way the music was switched.
TEST(ShellLayout, TheMusicSwitchShowsWhichIsOn) {
  TestGame game;
  game.load("veskroom1");
  engine::Object* on = game.find("BgmOn");
  engine::Object* off = game.find("BgmOff");
  ASSERT_TRUE(on && off && on->image && off->image);
  auto lit = [](engine::Object* b) { return b->image->tint.r > 0.9f; };
  for (const char* op : {"BgmManagerVesk.BgmStop", "BgmManagerVesk.BgmPlay", "BgmManagerVesk.BgmStop"}) {
    ASSERT_TRUE(game.call(op));
    game.frames(1);
    bool music_on = std::string(op).ends_with("BgmPlay");
    EXPECT_EQ(lit(on), music_on) << op;
    EXPECT_EQ(lit(off), !music_on) << op;
  }
}

// Continue is unavailable until something is saved; the operation itself is untouched.
TEST(ShellLayout, ContinueIsUnavailableWhileNothingIsSaved) {
  testing_support::TempDir data;
  {
    TestGame game(std::nullopt, data.path());
    game.load("vesktitle");
    game.frames(1);
    engine::Object* cont = game.find("Continue");
    ASSERT_TRUE(cont && cont->button);
    EXPECT_FALSE(cont->button->interactable);
    EXPECT_LT(cont->image->tint.r, 0.9f) << "shown dimmed";
    game.tap("Continue");
    game.wait(5);
    EXPECT_EQ(game.engine().scene_name(), "vesktitle") << "a tap on it does nothing";
    // Continuing by its operation still starts the game, as a new one when nothing is saved.
    ASSERT_TRUE(game.call("MovesTitleVesk.LoadScene"));
    game.wait(5);
    EXPECT_EQ(game.engine().scene_name(), "veskroom1");
    ASSERT_TRUE(game.call("MovesWindowVesk.Save"));
    game.frames(1);
  }
  TestGame game(std::nullopt, data.path());
  game.load("vesktitle");
  game.frames(1);
  engine::Object* cont = game.find("Continue");
  EXPECT_TRUE(cont->button->interactable) << "a save exists";
  EXPECT_GT(cont->image->tint.r, 0.9f);
  game.tap("Continue");
  game.wait(5);
  EXPECT_EQ(game.engine().scene_name(), "veskroom1");
}

// On a desktop the picture goes to a folder: a note says where, in the player's words,
// and goes away by itself.
TEST(ShellLayout, AShareSaysWhereThePictureWent) {
  TestGame game;
  game.load("veskroom1");
  game.frames(1);
  engine::Object* note = game.find("ShareNote");
  ASSERT_TRUE(note && note->label);
  EXPECT_FALSE(note->active_in_hierarchy());
  ASSERT_TRUE(game.call("Share.GoShare"));
  game.wait(1.2);
  ASSERT_TRUE(note->active_in_hierarchy());
  std::string where = (game.platform().cache_dir() / "shared img.png").string();
  EXPECT_NE(note->label->text.find(where), std::string::npos) << note->label->text;
  EXPECT_EQ(note->label->text.find("{path}"), std::string::npos);
  game.wait(6);
  EXPECT_FALSE(note->active_in_hierarchy());
}

// Pictures behind the labels of the consent screen, the ad cover and the no-connection
// window are flat: no word drawn in them repeats (or contradicts) the label over them.
TEST(ShellLayout, PicturesBehindLabelsCarryNoWords) {
  for (const char* name : {"ads/handover.png", "ads/consent_dialog.png", "ads/quit_dialog.png", "ads/load_cover.png",
                           "puzzles/network_window.png"}) {
    std::string file = std::string(CONTENT_DIR) + "/art/" + name;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << file;
    // Every row inside the border is one colour (the placeholder's shade runs top to bottom).
    int border = std::max(2, w / 100) + 1, odd_rows = 0;
    for (int y = border; y < h - border; ++y) {
      const unsigned char* row = px + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
      for (int x = border; x < w - border; ++x)
        if (std::abs(row[x * 3] - row[border * 3]) > 8 || std::abs(row[x * 3 + 1] - row[border * 3 + 1]) > 8) {
          ++odd_rows;
          break;
        }
    }
    stbi_image_free(px);
    EXPECT_EQ(odd_rows, 0) << name << ": something is drawn on it";
  }
}

}  // namespace
