// Hook order of the frame loop: creation, enable, start, update, overlay, destroy.
#include <gtest/gtest.h>

#include "tests/engine/hook_probe.h"
#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;
using Events = std::vector<std::string>;

// Two objects, A with two probes and B (a child of A) with one, plus a hidden C.
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "HookProbe", "fields": {"tag": "a1"}},
                               {"type": "HookProbe", "fields": {"tag": "a2"}}],
   "children": [{"name": "B", "components": [{"type": "HookProbe", "fields": {"tag": "b"}}]}]},
  {"name": "C", "active": false, "components": [{"type": "HookProbe", "fields": {"tag": "c"}}]}
]})";

// Each test builds its own game on the same "hooks" scene, drives it by frames or direct calls,
// and compares the lines the probes wrote. The expected lists are exact, so an extra hook fails a
// test just as a missing one does.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("hooks", kScene);
    // The list is static and outlives a test, so lines left by an earlier test in the same process
    // would otherwise show up here.
    events().clear();
  }
  // Copies the list and then empties it, so each check sees only the hooks that ran since the
  // previous call. Tests also call it and drop the result to skip the load and first-frame lines.
  Events take() {
    Events out = events();
    events().clear();
    return out;
  }
  FixtureContent content;
};

// Each phase finishes for all probes before the next begins: every start, then every update, then
// every overlay. The second frame has no start lines because start runs once per component.
TEST_F(Lifecycle, HooksRunInOrderAcrossTheFirstFrames) {
  TestGame game(content.path());
  game.load("hooks");
  // Every component of an object is created before any of them is enabled; hidden C waits.
  EXPECT_EQ(take(), (Events{"a1.awake", "a2.awake", "a1.enable", "a2.enable", "b.awake", "b.enable"}));
  game.frames(1);
  EXPECT_EQ(take(), (Events{"a1.start", "a2.start", "b.start", "a1.update", "a2.update", "b.update", "a1.overlay",
                            "a2.overlay", "b.overlay"}));
  game.frames(1);
  EXPECT_EQ(take(), (Events{"a1.update", "a2.update", "b.update", "a1.overlay", "a2.overlay", "b.overlay"}));
}

// C gets awake only when first shown, and its start waits for the next frame. A was already
// started, so showing it again gives enable alone, without a second awake or start.
TEST_F(Lifecycle, ShowingAndHidingRunEnableAndDisableHooks) {
  TestGame game(content.path());
  game.load("hooks");
  game.frames(1);
  take();
  game.find("C")->set_active(true);
  // No frame runs in between: set_active calls these hooks before it returns.
  EXPECT_EQ(take(), (Events{"c.awake", "c.enable"}));
  game.find("A")->set_active(false);  // B goes with its parent
  EXPECT_EQ(take(), (Events{"a1.disable", "a2.disable", "b.disable"}));
  game.frames(1);
  EXPECT_EQ(take(), (Events{"c.start", "c.update", "c.overlay"}));
  game.find("A")->set_active(true);
  EXPECT_EQ(take(), (Events{"a1.enable", "a2.enable", "b.enable"}));
}

// The spawned probe is awake and enabled inside b's update, but joins neither the update nor the
// overlay pass of that frame. Its start opens the next frame, ahead of a1.update, and it then
// updates after b.
TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
  TestGame game(content.path());
  game.load("hooks");
  game.frames(1);
  take();
  auto* b = game.find("B")->get_component<HookProbe>();
  b->spawn_in_update = true;
  game.frames(1);
  EXPECT_EQ(take(), (Events{"a1.update", "a2.update", "b.update", "spawned.awake", "spawned.enable", "a1.overlay",
                            "a2.overlay", "b.overlay"}));
  game.frames(1);
  EXPECT_EQ(take(), (Events{"spawned.start", "a1.update", "a2.update", "b.update", "spawned.update", "a1.overlay",
                            "a2.overlay", "b.overlay", "spawned.overlay"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateGetsNoFurtherCallsAndIsFreedAfterTheFrame) {
  TestGame game(content.path());
  game.load("hooks");
  game.frames(1);
  take();
  // a1 destroys B (after a1, before B in update order) while the update loop walks.
  auto* a1 = game.find("A")->get_component<HookProbe>();
  a1->other = game.find("B");
  a1->destroy_other_in_update = true;
  game.frames(1);
  // The destroy hook runs inside a1's update, before a2's turn. B gets no update or overlay in
  // this frame, and no disable line is written.
  EXPECT_EQ(take(), (Events{"a1.update", "b.destroy", "a2.update", "a1.overlay", "a2.overlay"}));
  EXPECT_EQ(game.find("B"), nullptr);
  game.frames(1);
  EXPECT_EQ(take(), (Events{"a1.update", "a2.update", "a1.overlay", "a2.overlay"}));
}

// Destroying a2 takes effect at once for its hook and for references to it, while a1 and the child
// B keep running.
TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
  TestGame game(content.path());
  game.load("hooks");
  game.frames(1);
  take();
  // Index 1 is the second component in the scene file, a2. The raw pointer is not used again once
  // destroy_self has run.
  auto* a2 = game.find("A")->components()[1].get();
  engine::Ref<engine::Component> ref(a2);
  a2->destroy_self();
  // The reference already reads as empty here, before any frame has run.
  EXPECT_FALSE(ref);
  game.frames(1);
  EXPECT_EQ(take(), (Events{"a2.destroy", "a1.update", "b.update", "a1.overlay", "b.overlay"}));
  EXPECT_EQ(game.find("A")->components().size(), 1u);
}

// An injected event is handled by the next frame, ahead of that frame's other hooks. Hidden C,
// which never became awake, is not among the three probes expected.
TEST_F(Lifecycle, PauseAndResumeReachEveryComponent) {
  TestGame game(content.path());
  game.load("hooks");
  game.frames(1);
  take();
  game.platform().inject({platform::EventKind::Pause});
  game.frames(1);
  Events got = take();
  // The range of three below needs at least three entries. Only those are compared, so whatever
  // hooks follow in the same frame do not matter.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(Events(got.begin(), got.begin() + 3), (Events{"a1.pause", "a2.pause", "b.pause"}));
  game.platform().inject({platform::EventKind::Resume});
  game.frames(1);
  got = take();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(Events(got.begin(), got.begin() + 3), (Events{"a1.resume", "a2.resume", "b.resume"}));
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyPersistentRoots) {
  TestGame game(content.path());
  game.load("hooks");
  game.engine().scene().keep_across_loads(game.find("B"));  // keeps B's root, A
  game.engine().load_scene("hooks");
  game.frames(1);
  // The old C is gone; A (kept) and the new A and C are there, new objects after the kept ones.
  ASSERT_EQ(game.engine().scene().roots().size(), 3u);
  // Both the old and the new A carry the same name, so the persistent flag is what tells the kept
  // one apart.
  EXPECT_TRUE(game.engine().scene().roots()[0]->persistent());
  EXPECT_EQ(game.engine().scene().roots()[1]->name(), "A");
  EXPECT_EQ(game.engine().scene().roots()[2]->name(), "C");
}

// No frame runs in this test, so the search has to see hiding and destruction immediately. Hiding
// A also rules out b, whose own object was never hidden itself.
TEST_F(Lifecycle, FindFirstSkipsHiddenAndDestroyed) {
  TestGame game(content.path());
  game.load("hooks");
  auto* first = game.engine().scene().find_first<HookProbe>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag, "a1");
  game.find("A")->set_active(false);
  EXPECT_EQ(game.engine().scene().find_first<HookProbe>(), nullptr);  // C is hidden too
  game.find("C")->set_active(true);
  EXPECT_EQ(game.engine().scene().find_first<HookProbe>()->tag, "c");
  game.engine().scene().destroy(game.find("C"));
  EXPECT_EQ(game.engine().scene().find_first<HookProbe>(), nullptr);
}

}  // namespace
}  // namespace engine_tests
