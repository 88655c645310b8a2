// The one definition of a web address, on the shared table of addresses.
#include <gtest/gtest.h>

#include "platform/web_address.h"
#include "tests/support/web_address_cases.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAPlainHost) {
  for (const auto& c : testing_support::kWebAddressCases)
    EXPECT_EQ(platform::is_web_address(c.address), c.web) << c.name << ": " << c.address;
}

}  // namespace
