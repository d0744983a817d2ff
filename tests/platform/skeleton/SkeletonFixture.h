#pragma once
// A small skeleton the tests write themselves: a 12 x 4 page of three 4 x 4 colour regions, an atlas
// naming them and a JSON with two bones, two slots, two named skins and a few animations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameFixture.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

namespace skeletontest {

// Arm at (10, 20) on the root, hand 30 along the arm.
inline const char* kSkeletonJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 20},
    {"name": "hand", "parent": "arm", "x": 30, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box", "color": "ffffffff"},
    {"name": "hat", "bone": "hand", "attachment": "red"}
  ],
  "skins": {
    "default": {
      "body": {"box": {"region": "blue", "x": 0, "y": 5, "width": 20, "height": 10}},
      "hat": {"red": {"width": 10, "height": 10}, "green": {"width": 10, "height": 10}}
    },
    "Big": {"body": {"box": {"region": "green", "width": 40, "height": 20}}},
    "Small": {"body": {"box": {"region": "red", "width": 10, "height": 4}}}
  },
  "animations": {
    "turn": {"bones": {"arm": {
      "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
      "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": -20}]}}},
    "grow": {"bones": {"arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 2}]}}},
    "hold0": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}},
    "hold90": {"bones": {"arm": {"rotate": [{"time": 0, "value": 90}, {"time": 1, "value": 90}]}}},
    "swap": {"slots": {"hat": {"attachment": [{"time": 0, "name": "green"}, {"time": 0.5, "name": null}]}},
             "duration": 1}
  }
})";

inline const char* kAtlasText =
    "# three colours side by side\n"
    "page: test.png\n"
    "size: 12, 4  # pixels\n"
    "region: blue\n  xy: 0, 0\n  size: 4, 4\n"
    "region: red\n  xy: 4, 0\n  size: 4, 4\n"
    "region: green\n  xy: 8, 0\n  size: 4, 4\n";

using testutil::LogCapture;

// The page, atlas and JSON above in a fresh folder, and a fresh engine with a running scene.
class SkeletonFixture : public testutil::FrameFixture {
protected:
    void SetUp() override {
        folder_ = tmp_.path();
        std::vector<unsigned char> page;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (x < 4) page.insert(page.end(), {0, 0, 255, 255});
                else if (x < 8) page.insert(page.end(), {255, 0, 0, 255});
                else page.insert(page.end(), {0, 255, 0, 255});
            }
        }
        testutil::writePngPixels(folder_ + "test.png", 12, 4, page);
        write("test.atlas", kAtlasText);
        write("test.json", kSkeletonJson);
        FrameFixture::SetUp();
    }

    void write(const std::string& name, const std::string& text) { testutil::writeFileRaw(folder_ + name, text); }
    std::string path(const std::string& name) const { return folder_ + name; }

    testutil::TempFolder tmp_;
    std::string folder_;
};

}  // namespace skeletontest
