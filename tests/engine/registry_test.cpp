// Component types are described when first looked up, once, whichever thread asks first.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

std::atomic<int> g_described{0};

class LateDescribed : public engine::Component {
 public:
  void Ring() {}
  static void describe(engine::TypeBuilder<LateDescribed>& t) {
    ++g_described;
    t.op("Ring", &LateDescribed::Ring);
  }
};
ENGINE_COMPONENT(LateDescribed);

TEST(Registry, ATypeIsDescribedAtItsFirstLookupAndOnlyOnce) {
  // Registered before the program started, but not yet described: nothing looked it up.
  EXPECT_EQ(g_described.load(), 0);
  std::vector<const engine::TypeInfo*> seen(8, nullptr);
  {
    std::vector<std::thread> lookups;
    for (std::size_t i = 0; i < seen.size(); ++i)
      lookups.emplace_back([&seen, i] {
        auto& registry = engine::Registry::global();
        seen[i] = i % 2 ? registry.find("LateDescribed") : registry.find<LateDescribed>();
      });
    for (auto& t : lookups) t.join();
  }
  EXPECT_EQ(g_described.load(), 1);
  ASSERT_NE(seen[0], nullptr);
  for (const auto* info : seen) EXPECT_EQ(info, seen[0]) << "lookups by name and by type gave different descriptions";
  EXPECT_EQ(seen[0]->name, "LateDescribed");
  EXPECT_NE(seen[0]->find_op("Ring"), nullptr);
  EXPECT_NE(seen[0]->make(), nullptr);
  EXPECT_EQ(engine::Registry::global().find("NoSuchType"), nullptr);
}

}  // namespace
