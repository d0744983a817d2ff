#pragma once
// The parts of a URL the app decides on (scheme and host), and the resolution of a link against the
// page it is on. Any thread: plain functions.

#include <string>

namespace engine::url {

// Lowercase scheme without ":" ("https", "javascript"); "" for a relative reference. Leading and
// trailing spaces and control characters are ignored, as browsers ignore them.
std::string schemeOf(const std::string& url);
// Lowercase host of an absolute URL with an authority, without user information and port
// ("https://a@b.example:8080/x" -> "b.example"); "" when there is none.
std::string hostOf(const std::string& url);
// Whether host is domain itself or a sub-domain of it (labels compared whole, case-insensitive).
bool isWithinDomain(const std::string& host, const std::string& domain);
// The reference resolved against base (RFC 3986); an absolute reference comes back as it is.
std::string resolve(const std::string& base, const std::string& reference);

}  // namespace engine::url
