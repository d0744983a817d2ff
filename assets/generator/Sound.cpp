/*
 * Builds sounds by adding sine waves into a buffer of doubles, then converts the sum to 16-bit
 * samples and writes them as a WAV file. The three synth functions size the buffer from the length
 * in seconds, and the jingle and theme fill it through addNote, which adds to what is already
 * there so notes may overlap. Clipping happens once, in toPcm, after all mixing is done. oggSerial
 * stands apart and depends on nothing but the path text.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace assets {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Sums beyond full scale are clamped rather than left to wrap round. Full scale is 32767 on both
// sides, so -1.0 gives -32767 and 0.5 gives 16384.
std::vector<int16_t> toPcm(const std::vector<double>& mix) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return out;
}

// Adds one plucked-bell note: a few harmonics, quick attack, exponential decay (tau seconds).
void addNote(std::vector<double>& mix, double start, double freq, double amp, double tau, double length, bool wrap) {
    const size_t total = mix.size();
    const auto first = static_cast<size_t>(start * kSynthRate);
    const auto count = static_cast<size_t>(length * kSynthRate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSynthRate;
        // The attack rises linearly over 12 ms, which avoids a click at the start, while the decay
        // runs from the same moment.
        double env = std::min(1.0, t / 0.012) * std::exp(-t / tau);
        double tailFade = std::min(1.0, (length - t) / 0.05);  // no click where the note is cut
        double v = std::sin(kTwoPi * freq * t) + 0.25 * std::sin(kTwoPi * 2 * freq * t) + 0.08 * std::sin(kTwoPi * 3 * freq * t);
        size_t at = first + i;
        // A note that passes the end is cut there, or with wrap carries on from the first sample.
        if (at >= total) {
            if (!wrap) break;
            at %= total;
        }
        mix[at] += amp * env * tailFade * v;
    }
}
}  // namespace

// The envelope is the smallest of three ramps: 4 ms up, flat, then down over the last 40 percent.
// For a 1 s tone it is full until 0.6 s and half at 0.8 s. The peak stays below 0.6 * 1.2 = 0.72,
// so a tone does not clip.
std::vector<int16_t> synthTone(double frequency, double seconds) {
    std::vector<double> mix(static_cast<size_t>(seconds * kSynthRate));
    for (size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kSynthRate;
        double env = std::min({1.0, t / 0.004, (seconds - t) / (seconds * 0.4)});
        mix[i] = 0.6 * env * (std::sin(kTwoPi * frequency * t) + 0.2 * std::sin(kTwoPi * 2 * frequency * t));
    }
    return toPcm(mix);
}

std::vector<int16_t> synthJingle(const std::vector<double>& notes, double seconds) {
    std::vector<double> mix(static_cast<size_t>(seconds * kSynthRate));
    // The extra 1.5 steps leave room for the last note and keep the divisor above zero for an
    // empty list. Three notes in 1.8 s give a step of 0.4 s, starts at 0, 0.4 and 0.8 s, and 1.0 s
    // for the last to ring.
    double step = seconds / (notes.size() + 1.5);
    for (size_t n = 0; n < notes.size(); ++n) {
        double start = n * step;
        addNote(mix, start, notes[n], 0.32, n + 1 == notes.size() ? 0.45 : 0.25, seconds - start, false);
    }
    // Fade the last 80 ms to silence.
    size_t fade = static_cast<size_t>(0.08 * kSynthRate);
    for (size_t i = 0; i < fade && i < mix.size(); ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    return toPcm(mix);
}

std::vector<int16_t> synthTheme(double seconds) {
    std::vector<double> mix(static_cast<size_t>(seconds * kSynthRate));
    // C major pentatonic, two bars of eight notes each (0 = rest); beat = seconds / 16.
    static const double melody[16] = {523.25, 659.25, 783.99, 659.25, 587.33, 659.25, 523.25, 0,
                                      440.00, 523.25, 587.33, 659.25, 587.33, 523.25, 440.00, 0};
    static const double bass[4] = {130.81, 110.00, 174.61, 196.00};
    // Melody notes last 3 beats and bass notes 5, longer than their spacing, so they overlap. The
    // last of each ends at beat 17, one beat past the loop, and that beat is mixed into the start.
    double beat = seconds / 16.0;
    for (int i = 0; i < 16; ++i)
        if (melody[i] > 0) addNote(mix, i * beat, melody[i], 0.18, 0.35, beat * 3, true);
    for (int i = 0; i < 4; ++i) addNote(mix, i * beat * 4, bass[i], 0.16, 0.9, beat * 5, true);
    return toPcm(mix);
}

void writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    // Bytes go out lowest first by shifting, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    if (!out) throw std::runtime_error("cannot write " + path);
}

unsigned oggSerial(const std::string& path) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    // Clears the top bit and sets the lowest, so the serial is odd, non-zero and fits a positive
    // 32-bit signed number.
    return (h & 0x7FFFFFFFu) | 1u;
}

}  // namespace assets
