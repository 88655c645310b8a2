// Checks the committed country set: content/countries.json and its flags.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ads/consent_list.h"

namespace {

// One entry of countries.json. The flag is a path relative to the art folder, not to the content
// folder.
struct Country {
    std::string code;
    std::string name;
    std::string flag;
};

std::string contentPath(const std::string& relative) {
    return std::string(CONTENT_DIR) + "/" + relative;
}

// Returns an empty list when the file cannot be opened, because EXPECT only records the failure
// and does not leave the function. Broken JSON or an entry without one of its three keys throws,
// which gtest also reports as a failure.
std::vector<Country> loadCountries() {
    std::ifstream in(contentPath("countries.json"));
    EXPECT_TRUE(in.good()) << "cannot open " << contentPath("countries.json");
    if (!in.good()) return {};
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<Country> out;
    for (const auto& entry : doc.at("countries")) {
        out.push_back({entry.at("code").get<std::string>(),
                       entry.at("name").get<std::string>(),
                       entry.at("flag").get<std::string>()});
    }
    return out;
}

// The names the consent screen compares exactly, with the code whose entry
// must carry each of them.
const std::map<std::string, std::string> kConsentNames = {
    {"IS", " Iceland"},       {"DE", " Germany"},
    {"IE", " Ireland"},       {"NO", " Norway"},
    {"GB", " United Kingdom of Great Britain"},
    {"HU", " Hungary"},       {"IT", " Italy"},
    {"FI", " Finland"},       {"EE", " Estonia"},
    {"FR", " France"},        {"AT", " Austria"},
    {"BG", " Bulgaria"},      {"NL", " Netherlands"},
    {"BE", " Belgium"},       {"CY", " Cyprus"},
    {"PL", " Poland"},        {"GR", " Greece"},
    {"PT", " Portugal"},      {"HR", " Croatia"},
    {"MT", " Malta"},         {"SE", " Sweden"},
    {"LV", " Latvia"},        {"ES", " Spain"},
    {"LT", " Lithuania"},     {"SK", " Slovakia"},
    {"LI", " Liechtenstein"}, {"SI", " Slovenia"},
    {"RO", " Romania"},       {"DO", " Dominican Republic"},
    {"LU", " Luxembourg"},    {"DK", " Denmark"},
    {"CZ", " Czech Republic"},
};

// The list is read again for each test, so no test depends on another having run first.
class CountriesTest : public ::testing::Test {
protected:
    void SetUp() override { countries_ = loadCountries(); }
    std::vector<Country> countries_;
};

TEST_F(CountriesTest, CodesAreAllIsoAlpha2CodesSortedAndUnique) {
    // 249 is the number of assigned ISO 3166-1 codes. As an ASSERT it also keeps front() and
    // back() below from being called on an empty list.
    ASSERT_EQ(countries_.size(), 249u);
    std::set<std::string> seen;
    for (const auto& c : countries_) {
        // Must stop the test on failure, because the next lines index both letters.
        ASSERT_EQ(c.code.size(), 2u) << "code '" << c.code << "'";
        // The casts matter: isupper is undefined for a negative char, which a byte above 127 can
        // be.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c.code[0])) &&
                    std::isupper(static_cast<unsigned char>(c.code[1])))
            << "code '" << c.code << "'";
        // insert() reports false for a code already in the set. The sort check below would let a
        // duplicate pass, since equal neighbours still count as sorted.
        EXPECT_TRUE(seen.insert(c.code).second) << "duplicate " << c.code;
    }
    EXPECT_TRUE(std::is_sorted(
        countries_.begin(), countries_.end(),
        [](const Country& a, const Country& b) { return a.code < b.code; }));
    EXPECT_EQ(countries_.front().code, "AD");
    EXPECT_EQ(countries_.back().code, "ZW");
}

TEST_F(CountriesTest, NamesHaveExactlyOneLeadingSpace) {
    // An empty list would skip the loop and pass without checking anything.
    ASSERT_FALSE(countries_.empty());
    for (const auto& c : countries_) {
        // Guarantees that name[1] exists: the leading space and at least one more character.
        ASSERT_GE(c.name.size(), 2u) << c.code;
        EXPECT_EQ(c.name[0], ' ') << c.code << " '" << c.name << "'";
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(c.name[1])))
            << c.code << " '" << c.name << "'";
    }
}

TEST_F(CountriesTest, FixedNamesAreExactAndOnTheirCodes) {
    std::map<std::string, std::string> byCode;
    std::map<std::string, int> nameCount;
    for (const auto& c : countries_) {
        byCode[c.code] = c.name;
        ++nameCount[c.name];
    }
    // The game asks exactly these countries, each spelt as the picker spells it.
    std::set<std::string> asked(game::kConsentCountries.begin(), game::kConsentCountries.end());
    std::set<std::string> expected;
    for (const auto& [code, name] : kConsentNames) {
        expected.insert(name);
        // A name that is missing counts as 0 and a repeated one as 2 or more, so either fails. The
        // picker's text must lead to exactly one entry.
        EXPECT_EQ(nameCount[name], 1) << "'" << name << "'";
        EXPECT_EQ(byCode[code], name) << code;
    }
    // Comparing whole sets fails both for a country the game asks but this table lacks and for one
    // it no longer asks.
    EXPECT_EQ(asked, expected);
    // Names the picker relies on outside that list: not asked.
    const std::array<std::pair<const char*, const char*>, 2> others = {{{"JP", " Japan"}, {"KR", " Korea"}}};
    for (const auto& [code, name] : others) {
        EXPECT_EQ(byCode[code], name) << code;
        // These two must be in the picker without being asked for consent.
        EXPECT_FALSE(game::asks_consent(name)) << code;
    }
}

TEST_F(CountriesTest, EveryCodeHasAPngFlag) {
    ASSERT_FALSE(countries_.empty());
    constexpr std::array<unsigned char, 8> kPngSignature = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& c : countries_) {
        // The path follows from the code: AD must have flags/AD.png, which is then opened as
        // art/flags/AD.png in the content folder.
        EXPECT_EQ(c.flag, "flags/" + c.code + ".png") << c.code;
        const std::string path = contentPath("art/" + c.flag);
        std::ifstream in(path, std::ios::binary);
        // Goes on to the next country, so one run lists every missing flag.
        if (!in.good()) {
            ADD_FAILURE() << "missing " << path;
            continue;
        }
        std::array<char, 8> head{};
        in.read(head.data(), head.size());
        // Fails for a file shorter than the signature.
        EXPECT_EQ(in.gcount(), 8) << path;
        EXPECT_TRUE(std::equal(head.begin(), head.end(), kPngSignature.begin(),
                               [](char a, unsigned char b) {
                                   // Where char is signed, the byte 0x89 reads as -119 and would
                                   // never equal 137 without the cast.
                                   return static_cast<unsigned char>(a) == b;
                               }))
            << path << " is not a PNG";
    }
}

}  // namespace
