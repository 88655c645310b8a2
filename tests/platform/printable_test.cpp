// Quoting outside text in messages: printable UTF-8 kept, everything else escaped.
#include <gtest/gtest.h>

#include "engine/json_number.h"
#include "platform/printable.h"

namespace {

struct Case {
  const char* name;
  // One case holds a NUL, so the texts are std::string built with an explicit length (7 bytes: a,
  // NUL, b, ESC, [, 2, J). A plain literal would stop at the NUL and test only "a".
  std::string text, shown;
};

class Printable : public ::testing::TestWithParam<Case> {};

TEST_P(Printable, KeepsWhatAReaderSeesAndEscapesTheRest) {
  EXPECT_EQ(platform::printable(GetParam().text), GetParam().shown);
  // Escaping twice changes nothing: a message may pass through two layers.
  EXPECT_EQ(platform::printable(GetParam().shown), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Printable,
    ::testing::Values(Case{"Plain", "a plain line", "a plain line"}, Case{"Cjk", "書斎の鍵", "書斎の鍵"},
                      Case{"Emoji", "ok \xF0\x9F\x98\x80", "ok \xF0\x9F\x98\x80"},
                      Case{"LineBreaks", "a\nb\rc\td", "a\\nb\\rc\\td"},
                      Case{"NulAndEscape", std::string("a\0b\x1b[2J", 7), "a\\u{0000}b\\u{001B}[2J"},
                      Case{"Delete", "a\x7f", "a\\u{007F}"},
                      Case{"C1Controls", "\xC2\x85\xC2\x9B", "\\u{0085}\\u{009B}"},
                      Case{"HiddenSpacesAndMarks", "a\xC2\xA0" "b\xE2\x80\xA8" "c\xE2\x80\x8B" "d\xE2\x80\xAE",
                           "a\\u{00A0}b\\u{2028}c\\u{200B}d\\u{202E}"},
                      Case{"NotUtf8", "\xff\xfe", "\\xFF\\xFE"},
                      Case{"CutSequence", "ab\xE6\x9B", "ab\\xE6\\x9B"},
                      Case{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                      Case{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fits, NumbersFromOutsideConvertOnlyWhenTheyFit) {
  // The int cases sit on both sides of the limit: 2147483647 is the largest 32-bit int, and
  // 2147483648 is one past it. A fraction such as 0.5 is refused too, not rounded.
  EXPECT_TRUE(engine::fits<int>(2147483647.0));
  EXPECT_TRUE(engine::fits<int>(-2147483648.0));
  EXPECT_FALSE(engine::fits<int>(2147483648.0));
  EXPECT_FALSE(engine::fits<int>(1e30));
  EXPECT_FALSE(engine::fits<int>(0.5));
  // With a 64-bit long the largest value is about 9.22e18, so 9.3e18 is just past it.
  EXPECT_FALSE(engine::fits<long>(9.3e18));
  EXPECT_TRUE(engine::fits<float>(3e38));
  EXPECT_FALSE(engine::fits<float>(-1e39));
  // Infinity and NaN are refused even though float and double can hold them, so fitting also means
  // being finite.
  EXPECT_FALSE(engine::fits<float>(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(engine::fits<double>(std::numeric_limits<double>::quiet_NaN()));

  using nlohmann::json;
  EXPECT_EQ(engine::json_number<int>(json(7)), 7);
  EXPECT_EQ(engine::json_number<int>(json(2.0)), 2);
  // This is 2^64 - 1, which the parser stores as unsigned. Cast straight to a signed type it would
  // become -1, a plausible wrong number instead of nullopt.
  EXPECT_EQ(engine::json_number<int>(json::parse("18446744073709551615")), std::nullopt);
  // The low 32 bits of -2^63 are all zero, so a bare narrowing to int would give 0.
  EXPECT_EQ(engine::json_number<int>(json::parse("-9223372036854775808")), std::nullopt);
  EXPECT_EQ(engine::json_number<int>(json(2147483648LL)), std::nullopt);
  EXPECT_EQ(engine::json_number<float>(json(1e300)), std::nullopt);
  // A string of digits is not a number: its type decides, and nothing is parsed out of it.
  EXPECT_EQ(engine::json_number<float>(json("1")), std::nullopt);
}

}  // namespace
