#pragma once
// Draws placeholder pictures from their manifest entry (all kinds except arabic-name, which is set by
// pango-view, see ArabicName.h).
#include "Image.h"
#include "Manifest.h"
#include "TextRenderer.h"

namespace assets {

// The label a picture shows when the manifest gives none: its name without folder and extension.
std::string defaultLabel(const std::string& name);

Image paintPlaceholder(const PictureDescription& entry, TextRenderer& text);

}  // namespace assets
