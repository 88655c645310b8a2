// Recorded channels: read marks, and a bound that keeps the newest values.
#include <gtest/gtest.h>

#include "platform/recorder.h"

namespace {

std::vector<int> numbers(const std::vector<nlohmann::json>& values) {
  std::vector<int> out;
  for (const auto& v : values) out.push_back(v.get<int>());
  return out;
}

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

// Reads between adds, on a bound of 4: what was added since the last read comes back
// as long as it is kept; what was let go is never made up.
TEST(Recorder, ABoundedChannelKeepsTheNewestAndReadsOnFromItsMark) {
  struct Step {
    int add;                // values added before the read, numbered on from the last
    std::vector<int> read;  // what take_new gives then
  };
  const Step steps[] = {
      {3, {0, 1, 2}},          // under the bound
      {2, {3, 4}},             // 5 held: over the bound, under twice it
      {3, {5, 6, 7}},          // 8 held: the oldest 4 go, the unread ones stay
      {11, range(12, 19)},     // more unread than held: the newest, as many as are held
      {0, {}},
  };
  platform::Recorder r(4);
  int next = 0;
  for (const auto& s : steps) {
    for (int i = 0; i < s.add; ++i) r.add("n", next++);
    EXPECT_EQ(numbers(r.take_new("n")), s.read) << "after adding up to " << next;
    EXPECT_LE(r.all("n").size(), 8u);
    EXPECT_GE(r.all("n").size(), std::min<size_t>(4, static_cast<size_t>(next)));
    EXPECT_EQ(r.all("n").back().get<int>(), next - 1);
  }
  EXPECT_EQ(r.dropped("n") + r.all("n").size(), static_cast<size_t>(next));
  EXPECT_TRUE(r.all("other").empty());
}

// Without a bound (tests, the console without a window) nothing is ever let go.
TEST(Recorder, AnUnboundedChannelKeepsEverything) {
  platform::Recorder r;
  for (int i = 0; i < 5000; ++i) r.add("n", i);
  EXPECT_EQ(numbers(r.take_new("n")), range(0, 5000));
  EXPECT_EQ(r.dropped("n"), 0u);
  r.add("n", 5000);
  EXPECT_EQ(numbers(r.take_new("n")), std::vector<int>{5000});
}

}  // namespace
