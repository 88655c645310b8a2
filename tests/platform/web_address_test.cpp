// The one definition of a web address: characters that hide or disguise a host are refused.
#include <gtest/gtest.h>

#include "platform/web_address.h"

namespace {

struct Case {
  const char* name;
  const char* address;
  bool web;
};

class HiddenCharacters : public ::testing::TestWithParam<Case> {};

TEST_P(HiddenCharacters, AreRefusedAnywhereInTheAddress) {
  EXPECT_EQ(platform::is_web_address(GetParam().address), GetParam().web) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HiddenCharacters,
    ::testing::Values(Case{"Plain", "https://maker.test/games", true},
                      Case{"PrintableUnicodePath", "https://maker.test/\xE6\x9B\xB8\xE6\x96\x8E", true},
                      Case{"NextLineC1", "https://maker\xC2\x85.test/", false},
                      Case{"CsiC1", "https://maker.test/\xC2\x9B" "2J", false},
                      Case{"NoBreakSpace", "https://maker.test\xC2\xA0/x", false},
                      Case{"LineSeparator", "https://maker.test/\xE2\x80\xA8", false},
                      Case{"ZeroWidthSpace", "https://ma\xE2\x80\x8Bker.test/", false},
                      Case{"RightToLeftOverride", "https://\xE2\x80\xAEtset.rekam/", false},
                      Case{"ByteOrderMark", "https://\xEF\xBB\xBFmaker.test/", false},
                      Case{"NotUtf8", "https://maker.test/\xff", false},
                      Case{"Newline", "https://maker.test/\nx", false},
                      Case{"Tab", "https://maker.test/\tx", false},
                      Case{"UserBeforeHost", "https://trusted.test@maker.test/", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
