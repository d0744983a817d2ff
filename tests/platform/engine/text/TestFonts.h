#pragma once
// Fonts the text tests measure with: installed by scripts/setup (fonts-dejavu-core, fonts-comic-neue).

namespace testfonts {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kComicNeue = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

}  // namespace testfonts
