/*
 * Draws placeholder pictures from a PictureDescription. paintPlaceholder parses the colour, starts
 * from a transparent image, picks a painter by kind and then writes the caption on top. The
 * painters work in layers of fillShape calls, where a later layer covers an earlier one, so the
 * order of the calls is part of the picture. Most measures are fractions of the image size, while
 * borders are fixed in pixels.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {
constexpr float kBorder = 3.0f;  // pixels

// Dark text on light fills and white on dark ones. The default fill #cccccc has a luminance of
// 0.8, above the limit, and gets dark text.
Colour labelColourOn(Colour fill) {
    return luminance(fill) > 0.55f ? Colour{0x26, 0x26, 0x26, 255} : Colour{0xff, 0xff, 0xff, 255};
}

// Rounded rectangle of the fill colour with a darker 3 px border.
void roundedPanel(Image& img, Colour fill, float radius) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    Colour border = shade(fill, 0.6f);
    // The whole panel is filled in the border colour first; the smaller panel drawn over it leaves
    // the border showing as a ring.
    img.fillShape([&](float x, float y) { return sdRoundedBox(x, y, w / 2, h / 2, w / 2, h / 2, radius); }, border);
    // The inner radius shrinks by the border width so that the ring stays equally wide round the
    // corners, for instance 24 outside and 21 inside.
    float inner = std::max(radius - kBorder, 0.0f);
    img.fillShape([&](float x, float y) { return sdRoundedBox(x, y, w / 2, h / 2, w / 2 - kBorder, h / 2 - kBorder, inner); },
                  fill);
}

// on is the colour behind the text, not that of the text. The size passed on is 60 percent of maxH
// held to 6..48: a height of 50 gives 30, and 100 gives 60, cut to 48.
void label(Image& img, TextRenderer& text, const std::string& s, float cx, float cy, int maxW, int maxH, Colour on) {
    text.drawCentred(img, s, cx, cy, maxW, maxH, std::min(48, std::max(6, maxH * 6 / 10)), labelColourOn(on));
}

void paintGround(Image& img, Colour fill) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    Colour soil = shade(fill, 0.55f), grass = shade(fill, 1.25f);
    // y grows downwards, so "line - y" is negative below the line and the layer reaches from there
    // to the bottom. The soil has to be painted last or the grass would cover it.
    img.fillShape([&](float x, float y) { return h * 0.18f - y; }, fill);
    // Grass edge: a row of bumps along the top, one every 40 px.
    img.fillShape([&](float x, float y) {
        // The cosine completes one turn in 40 px and shifts the edge by up to 6 px either way. At
        // a height of 200 the edge runs between 14 and 26.
        float bump = 6.0f * std::cos(x / 40.0f * 6.2831853f);
        return (h * 0.10f + bump) - y;
    }, grass);
    img.fillShape([&](float x, float y) { return h * 0.65f - y + 4.0f * std::sin(x / 23.0f); }, soil);
    (void)w;
}

void paintTree(Image& img, Colour fill) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    Colour trunk{0x79, 0x55, 0x48, 255};
    // The box is given by half sizes: it is 0.16 of the width and runs from 0.56 of the height to
    // the bottom. The crown is painted later and hides its top.
    img.fillShape([&](float x, float y) { return sdRoundedBox(x, y, w / 2, h * 0.78f, w * 0.08f, h * 0.22f, 6); },
                  shade(trunk, 0.7f));
    img.fillShape([&](float x, float y) { return sdRoundedBox(x, y, w / 2, h * 0.78f, w * 0.08f - kBorder, h * 0.22f - kBorder, 4); },
                  trunk);
    auto crown = [&](float x, float y, float grow) {
        float r = w * 0.26f + grow;
        // The smallest of several distances is the distance to the joined shape, so four circles
        // act as one crown. A negative grow shrinks them together, which leaves the dark colour as
        // an outline.
        return std::min({sdCircle(x, y, w * 0.5f, h * 0.22f, r), sdCircle(x, y, w * 0.28f, h * 0.40f, r),
                         sdCircle(x, y, w * 0.72f, h * 0.40f, r), sdCircle(x, y, w * 0.5f, h * 0.50f, r)});
    };
    img.fillShape([&](float x, float y) { return crown(x, y, 0); }, shade(fill, 0.6f));
    img.fillShape([&](float x, float y) { return crown(x, y, -kBorder); }, fill);
}

void paintBush(Image& img, Colour fill) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    auto bush = [&](float x, float y, float grow) {
        return std::min({sdEllipse(x, y, w * 0.27f, h * 0.62f, w * 0.24f + grow, h * 0.36f + grow),
                         sdEllipse(x, y, w * 0.50f, h * 0.45f, w * 0.26f + grow, h * 0.43f + grow),
                         sdEllipse(x, y, w * 0.73f, h * 0.62f, w * 0.24f + grow, h * 0.36f + grow),
                         sdRoundedBox(x, y, w * 0.5f, h * 0.85f, w * 0.46f + grow, h * 0.13f + grow, 8)});
    };
    // Starts 1 px smaller than the measures above; the fill is a further 3 px smaller, and the
    // difference is the outline.
    img.fillShape([&](float x, float y) { return bush(x, y, -1); }, shade(fill, 0.6f));
    img.fillShape([&](float x, float y) { return bush(x, y, -1 - kBorder); }, fill);
}

// A simple standing child; pose 2 raises both arms and spreads the legs so the two frames of an
// animation are told apart at a glance.
void paintFigure(Image& img, Colour fill, int pose) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    Colour skin{0xff, 0xcc, 0x99, 255}, outline = shade(fill, 0.55f), legs{0x45, 0x5a, 0x64, 255};
    float limb = w * 0.09f;
    float shoulderY = h * 0.34f, hipY = h * 0.58f;
    // A pose other than 2 is drawn as the standing one.
    bool up = pose == 2;
    float handY = up ? h * 0.12f : h * 0.60f, handDx = up ? w * 0.40f : w * 0.30f;
    float footDx = up ? w * 0.26f : w * 0.12f;
    auto limbs = [&](float x, float y, float grow) {
        // grow is added to the full thickness of the line here, so a border of 3 px on both sides
        // needs 2 * kBorder. In body below it is added to half sizes, where kBorder is enough.
        float t = limb + grow;
        return std::min({sdSegment(x, y, w * 0.5f - w * 0.12f, shoulderY, w * 0.5f - handDx, handY, t),
                         sdSegment(x, y, w * 0.5f + w * 0.12f, shoulderY, w * 0.5f + handDx, handY, t)});
    };
    auto legShape = [&](float x, float y, float grow) {
        float t = limb * 1.2f + grow;
        return std::min({sdSegment(x, y, w * 0.44f, hipY, w * 0.5f - footDx, h * 0.84f, t),
                         sdSegment(x, y, w * 0.56f, hipY, w * 0.5f + footDx, h * 0.84f, t)});
    };
    img.fillShape([&](float x, float y) { return legShape(x, y, 2 * kBorder); }, shade(legs, 0.6f));
    img.fillShape([&](float x, float y) { return legShape(x, y, 0); }, legs);
    img.fillShape([&](float x, float y) { return limbs(x, y, 2 * kBorder); }, shade(skin, 0.7f));
    img.fillShape([&](float x, float y) { return limbs(x, y, 0); }, skin);
    auto body = [&](float x, float y, float grow) {
        // Reaches from 0.32 to 0.64 of the height, a little past shoulders and hips. Painted after
        // the limbs, it hides the places where they begin.
        return sdRoundedBox(x, y, w * 0.5f, (shoulderY + hipY) / 2 + h * 0.02f, w * 0.18f + grow, (hipY - shoulderY) / 2 + h * 0.04f + grow, 14);
    };
    img.fillShape([&](float x, float y) { return body(x, y, 0); }, outline);
    img.fillShape([&](float x, float y) { return body(x, y, -kBorder); }, fill);
    float headR = w * 0.17f, headY = h * 0.20f;
    img.fillShape([&](float x, float y) { return sdCircle(x, y, w * 0.5f, headY, headR); }, shade(skin, 0.7f));
    img.fillShape([&](float x, float y) { return sdCircle(x, y, w * 0.5f, headY, headR - kBorder); }, skin);
    Colour eye{0x26, 0x26, 0x26, 255};
    img.fillShape([&](float x, float y) {
        return std::min(sdCircle(x, y, w * 0.44f, headY - headR * 0.1f, headR * 0.12f),
                        sdCircle(x, y, w * 0.56f, headY - headR * 0.1f, headR * 0.12f));
    }, eye);
    // Smile in pose 2, a flat mouth in pose 1.
    if (up)
        img.fillShape([&](float x, float y) {
            // The absolute value turns the circle into a ring 3 px wide. Returning 1 means no
            // coverage in fillShape, so just the lower arc remains as the smile.
            float d = std::fabs(sdCircle(x, y, w * 0.5f, headY, headR * 0.55f)) - 1.5f;
            return y < headY + headR * 0.2f ? 1.0f : d;
        }, eye);
    else
        img.fillShape([&](float x, float y) {
            return sdSegment(x, y, w * 0.45f, headY + headR * 0.45f, w * 0.55f, headY + headR * 0.45f, 3);
        }, eye);
}
}  // namespace

// Takes the name after the last slash and cuts it at the last dot: "native_data/icon.png" becomes
// "icon" and "a.b.png" becomes "a.b". A name without a dot is kept whole.
std::string defaultLabel(const std::string& name) {
    std::string base = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Both sizes must be positive, as the manifest reader ensures. A colour that cannot be parsed
// throws before anything is drawn. Kinds without a branch of their own, "label" among them, get
// the rounded panel.
Image paintPlaceholder(const PictureDescription& entry, TextRenderer& text) {
    Colour fill = parseColour(entry.colour);
    int w = entry.size[0], h = entry.size[1];
    Image img(w, h);
    std::string caption = entry.label.empty() ? defaultLabel(entry.name) : entry.label;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (entry.kind == "ground") {
        paintGround(img, fill);
        label(img, text, caption, fw / 2, fh * 0.45f, w - 16, static_cast<int>(fh * 0.25f), fill);
    } else if (entry.kind == "tree") {
        paintTree(img, fill);
        label(img, text, caption, fw / 2, fh * 0.38f, w - 24, std::min(48, h / 6), fill);
    } else if (entry.kind == "bush") {
        paintBush(img, fill);
        label(img, text, caption, fw / 2, fh * 0.6f, w - 40, std::min(40, h / 5), fill);
    } else if (entry.kind == "figure") {
        paintFigure(img, fill, entry.pose);
        // Under the feet, dark text: the figure stands on a transparent background.
        label(img, text, caption, fw / 2, fh * 0.95f, w - 8, static_cast<int>(fh * 0.09f), Colour{255, 255, 255, 255});
    } else {
        // The radius is 0.18 of the shorter side, held to 2..24: a 100 x 50 picture gets 9, and
        // 200 x 200 gets 36, cut to 24.
        float radius = std::min({fw, fh}) * 0.18f;
        radius = std::min(radius, 24.0f);
        roundedPanel(img, fill, std::max(radius, 2.0f));
        // Keeps the text clear of the border and the round corners. With radius 9 the pad is 3 + 4
        // = 7, so a 100 x 50 panel leaves 86 x 42 for the text.
        int pad = static_cast<int>(kBorder) + std::max(2, static_cast<int>(radius / 2));
        label(img, text, caption, fw / 2, fh / 2, w - 2 * pad, h - 2 * static_cast<int>(kBorder) - 2, fill);
    }
    return img;
}

}  // namespace assets
