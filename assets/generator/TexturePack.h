#pragma once
// Shelf packing of frames into one sheet, and the property list the engine's sprite-frame cache reads.
#include <string>
#include <vector>

namespace assets {

struct FrameSize {
    std::string name;
    int width = 0, height = 0;
};

struct PlacedFrame {
    std::string name;
    int x = 0, y = 0;  // top-left, pixels, y measured from the top row of the sheet
    int width = 0, height = 0;
};

struct Sheet {
    int width = 0, height = 0;
    std::vector<PlacedFrame> frames;  // same order as the input
};

constexpr int kSheetPadding = 2;  // pixels around and between frames
constexpr int kMaxSheetSide = 2048;

// Tallest frames first, left to right on shelves no wider than maxWidth. Throws when a frame is wider
// than the sheet or the result is taller than maxHeight.
Sheet packShelves(const std::vector<FrameSize>& frames, int maxWidth = kMaxSheetSide, int maxHeight = kMaxSheetSide,
                  int padding = kSheetPadding);

std::string plistText(const Sheet& sheet, const std::string& textureFileName);

}  // namespace assets
