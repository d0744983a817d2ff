#pragma once
// UTF-8 to code points for text layout.

#include <string>
#include <string_view>

namespace engine::utf8 {

// Malformed bytes (stray continuation bytes, truncated or overlong sequences, surrogates, values past
// U+10FFFF) each become U+FFFD, so any byte string lays out without failing.
std::u32string decode(std::string_view text);

}  // namespace engine::utf8
