#pragma once
// The app's randomness: one shared Mersenne Twister (std::mt19937, 32-bit) and the C rand() seam.
//
// Main thread only: the generator is not guarded, and a draw from another thread would both race and
// make a seeded run unrepeatable. Tests seed it to replay a game exactly.

#include <cstdint>
#include <memory>
#include <random>

namespace engine::random {

// The shared generator; lives as long as the process.
std::mt19937& generator();
void seed(std::uint32_t value);

// Where uniformInt and uniformReal take their values: the shared generator unless another source is
// plugged in (a recorded session played back, a scripted demo).
class Source {
public:
    virtual ~Source() = default;
    // min <= max; both ends included.
    virtual int uniformInt(int min, int max) = 0;
    // The range as given to uniformReal; min included, max excluded.
    virtual float uniformReal(float min, float max) = 0;
};
// The default source, drawing from generator().
Source& generatorSource();
// nullptr: back to generatorSource(). The source stays until replaced.
void setSource(std::shared_ptr<Source> source);

// Both ends included. A reversed range is taken the right way round.
int uniformInt(int min, int max);

// min + (max - min) * (one 32-bit draw / 2^32): min included, max excluded (a result that float rounding
// would push onto max is kept just below it).
float uniformReal(float min, float max);
// The mapping above for a given draw, exposed so its ends can be pinned without hunting for seeds.
float uniformRealFromDraw(float min, float max, std::uint32_t draw);

// The C library's generator, for code that calls rand()/srand() by design.
int systemRand();
void seedSystemRand(unsigned value);

}  // namespace engine::random
