#pragma once
// Deterministic data files: filler bytes, and a zip archive split into parts.
#include <string>
#include <vector>

#include "Manifest.h"

namespace assets {

// Bytes from a fixed linear congruential sequence; printableOnly keeps them in 33..126.
std::vector<unsigned char> seededBytes(size_t count, unsigned seed, bool printableOnly);

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);  // throws

// Builds the zip in tempPath (deflated entries, fixed time stamps), then writes its first half to
// firstPart and the rest to secondPart. Throws on failure.
void writeSplitZip(const DataSpec& data, const std::string& firstPart, const std::string& secondPart,
                   const std::string& tempPath);

}  // namespace assets
