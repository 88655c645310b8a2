// Addresses and whether each is a web address the game may open: the one table that every
// place taking a link (the check itself, the settings' links, the window's opener) is
// tested against, so that all of them are seen to follow the one definition.
#pragma once

namespace testing_support {

struct WebAddressCase {
  const char* name;
  const char* address;
  bool web;
};

inline constexpr WebAddressCase kWebAddressCases[] = {
    // Only http and https, with a host.
    {"https", "https://maker.test/games", true},
    {"http with query and fragment", "http://a.test/x?y=1#z", true},
    {"query without a path", "https://a.test?q=1#x", true},
    {"upper-case scheme and host", "HTTPS://A.TEST/", true},
    {"port", "https://a.test:8080/p", true},
    {"printable unicode path", "https://maker.test/\xE6\x9B\xB8\xE6\x96\x8E", true},
    {"no host", "https://", false},
    {"empty host before the path", "https:///x", false},
    {"empty host before the query", "https://?q", false},
    {"dots only", "https://..test", false},
    {"ftp", "ftp://a.test", false},
    {"javascript", "javascript:alert(1)", false},
    {"file", "file:///etc/passwd", false},
    {"intent", "intent://scan/#Intent;end", false},
    {"market", "market://details?id=x", false},
    {"mailto", "mailto:a@b.test", false},
    {"no scheme", "a.test", false},
    {"empty", "", false},
    {"leading space", " https://a.test", false},
    {"space in the host", "https://exa mple.test", false},
    {"space in the path", "https://a.test/x y", false},
    {"user before the host", "https://trusted.test@maker.test/", false},
    // Characters that hide or disguise a host, anywhere in the address.
    {"newline", "https://maker.test/\nx", false},
    {"tab", "https://maker.test/\tx", false},
    {"next line (C1)", "https://maker\xC2\x85.test/", false},
    {"CSI (C1)", "https://maker.test/\xC2\x9B" "2J", false},
    {"no-break space", "https://maker.test\xC2\xA0/x", false},
    {"line separator", "https://maker.test/\xE2\x80\xA8", false},
    {"zero-width space", "https://ma\xE2\x80\x8Bker.test/", false},
    {"right-to-left override", "https://\xE2\x80\xAEtset.rekam/", false},
    {"byte order mark", "https://\xEF\xBB\xBFmaker.test/", false},
    {"not UTF-8", "https://maker.test/\xff", false},
};

}  // namespace testing_support
