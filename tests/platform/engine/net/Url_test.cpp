// Schemes and hosts of URLs as the link rules read them, and links resolved against their page.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::url;

TEST(Url, SchemeIsLowercaseAndIgnoresSurroundingSpaces) {
    // A colon ends a scheme only after a well-formed name: "page.html?x=a:b" has a '?' before its
    // colon and "1abc:x" starts with a digit, so both expect an empty scheme.
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example/", "https"}, {"  JavaScript:alert(1)", "javascript"}, {"intent://x", "intent"},
        {"market://details?id=x", "market"}, {"/relative/path", ""}, {"page.html?x=a:b", ""}, {"", ""},
        {"1abc:x", ""}, {"\tfile:///etc/passwd", "file"}};
    for (const auto& [url, scheme] : cases) EXPECT_EQ(schemeOf(url), scheme) << url;
}

TEST(Url, HostDropsUserInformationAndPort) {
    // The host stops at '?' even without a slash, colons inside brackets are not a port separator,
    // and mailto has no "//", so its '@' yields no host.
    const std::pair<const char*, const char*> cases[] = {
        {"https://Store.Example.com:8080/x", "store.example.com"}, {"https://user:pw@evil.example/", "evil.example"},
        {"https://a.example@b.example/", "b.example"}, {"https://a.example?x=b.example", "a.example"},
        {"http://[::1]:80/", "[::1]"}, {"mailto:someone@a.example", ""}, {"/path", ""}};
    for (const auto& [url, host] : cases) EXPECT_EQ(hostOf(url), host) << url;
}

TEST(Url, WithinDomainComparesWholeLabels) {
    EXPECT_TRUE(isWithinDomain("zolebstudio.com", "zolebstudio.com"));
    EXPECT_TRUE(isWithinDomain("store.zolebstudio.com", "ZolebStudio.com"));
    // A bare suffix comparison would accept this; the match must begin at a dot or at the start of
    // the host.
    EXPECT_FALSE(isWithinDomain("notzolebstudio.com", "zolebstudio.com"));
    EXPECT_FALSE(isWithinDomain("zolebstudio.com.evil.example", "zolebstudio.com"));
    EXPECT_FALSE(isWithinDomain("", "zolebstudio.com"));
    // Every string ends with an empty one, so an empty domain needs its own refusal.
    EXPECT_FALSE(isWithinDomain("zolebstudio.com", ""));
}

TEST(Url, ResolvesLinksAgainstTheirPage) {
    // The page's query goes along with its last path segment.
    EXPECT_EQ(resolve("https://a.example/dir/page?x=1", "other.html"), "https://a.example/dir/other.html");
    EXPECT_EQ(resolve("https://a.example/dir/page", "/root"), "https://a.example/root");
    EXPECT_EQ(resolve("https://a.example/dir/page", "market://details?id=x"), "market://details?id=x");
    // A scheme alone makes a link absolute, even without "//".
    EXPECT_EQ(resolve("https://a.example/dir/page", "plavio:exit"), "plavio:exit");
}

}  // namespace
