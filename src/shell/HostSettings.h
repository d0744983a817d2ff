#pragma once
// Compiled-in addresses the host services build links from. Hosts are a scheme and a host name with
// no trailing slash; the paths are added where the links are made.

namespace host {

// The app store's web host; the shared store link is plain http.
inline constexpr const char* kStoreWebHost = "http://play.google.com";
inline constexpr const char* kStoreDetailsPath = "/store/apps/details?id=";

// The maker's social pages.
inline constexpr const char* kFacebookPage = "https://www.facebook.com/zolebstudio";
inline constexpr const char* kInstagramPage = "https://www.instagram.com/zolebstudio";
inline constexpr const char* kTwitterPage = "https://twitter.com/zolebstudio";
inline constexpr const char* kGooglePlusPage = "https://plus.google.com/+zolebstudio";

}  // namespace host
