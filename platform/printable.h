// Text from outside (files, scripts, links) made safe to quote in one line of a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Decodes the UTF-8 sequence at `at`; returns its length in bytes and sets `code`, or 0
// for a byte that starts no valid sequence (overlong, surrogate, beyond U+10FFFF, cut).
size_t decode_utf8(std::string_view text, size_t at, std::uint32_t* code);

// A code point a reader cannot see or that turns the text around it: C0 and C1
// controls, DEL, spaces other than the plain one, zero-width and direction marks.
bool is_hidden_code_point(std::uint32_t code);

// Keeps printable UTF-8; writes \n, \r and \t as such, other hidden code points as
// \u{XXXX} and bytes that are not UTF-8 as \xNN, so a message stays one readable line.
std::string printable(std::string_view text);

}  // namespace platform
