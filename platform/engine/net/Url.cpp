/*
 * Cuts the scheme and host out of a URL's text without validating the rest. hostOf builds on
 * schemeOf, and resolve uses schemeOf to recognise an absolute reference, leaving the joining to
 * litehtml.
 */
#include "engine/net/Url.h"

#include <litehtml/url.h>

#include <algorithm>
#include <cctype>

namespace engine::url {

namespace {

// The parameter is unsigned char because tolower is undefined for negative values, which bytes
// above 127 may be as plain char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Without the spaces and control characters around it.
std::string trimmed(const std::string& url) {
    size_t begin = 0, end = url.size();
    while (begin < end && static_cast<unsigned char>(url[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(url[end - 1]) <= ' ') --end;
    return url.substr(begin, end - begin);
}

}  // namespace

std::string schemeOf(const std::string& url) {
    const std::string text = trimmed(url);
    // A scheme is a letter, then letters, digits, "+", "-" or ".", up to the first ":".
    size_t i = 0;
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' ||
                               text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':' ? lower(text.substr(0, i)) : std::string();
}

std::string hostOf(const std::string& url) {
    const std::string text = trimmed(url);
    const std::string scheme = schemeOf(text);
    if (scheme.empty()) return {};
    // The length fits because text is trimmed already and lowering keeps it; the 1 skips the
    // colon.
    size_t start = scheme.size() + 1;
    if (text.compare(start, 2, "//") != 0) return {};
    start += 2;
    // A backslash ends the host too, as browsers treat it like a slash in web URLs.
    const size_t end = text.find_first_of("/?#\\", start);
    std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == '[') {
        // An IPv6 address has colons of its own, so it is taken up to its bracket before the port
        // is cut: "[::1]:80" gives "[::1]".
        const size_t close = authority.find(']');
        return lower(authority.substr(0, close == std::string::npos ? authority.size() : close + 1));
    }
    if (const size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    return lower(authority);
}

bool isWithinDomain(const std::string& host, const std::string& domain) {
    if (host.empty() || domain.empty()) return false;
    const std::string h = lower(host), d = lower(domain);
    if (h == d) return true;
    // The dot keeps labels whole: for "b.example", "a.b.example" passes but "notb.example" does
    // not.
    return h.size() > d.size() && h.compare(h.size() - d.size(), d.size(), d) == 0 && h[h.size() - d.size() - 1] == '.';
}

std::string resolve(const std::string& base, const std::string& reference) {
    const std::string ref = trimmed(reference);
    if (!schemeOf(ref).empty() || base.empty()) return ref;
    return litehtml::resolve(litehtml::url(base), litehtml::url(ref)).string();
}

}  // namespace engine::url
