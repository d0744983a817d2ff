#pragma once
// Synthesised sounds (tones, jingles, the theme loop) as 16-bit mono PCM, and the WAV container
// oggenc reads.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

constexpr int kSynthRate = 44100;  // samples per second

std::vector<int16_t> synthTone(double frequency, double seconds);
// Notes one after another, evenly spaced; the last one rings to the end.
std::vector<int16_t> synthJingle(const std::vector<double>& notes, double seconds);
// A soft melody over a slow bass; note tails that pass the end wrap to the start, so it loops seamlessly.
std::vector<int16_t> synthTheme(double seconds);

void writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate = kSynthRate);  // throws

// Fixed Ogg stream serial for an output path, so every run writes the same bytes.
unsigned oggSerial(const std::string& path);

}  // namespace assets
