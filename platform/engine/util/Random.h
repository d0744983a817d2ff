#pragma once
// The app's randomness: one shared Mersenne Twister (std::mt19937, 32-bit) and the C rand() seam.
//
// Main thread only: the generator is not guarded, and a draw from another thread would both race and
// make a seeded run unrepeatable. Tests seed it to replay a game exactly.

#include <cstdint>
#include <random>

namespace engine::random {

// The shared generator; lives as long as the process.
std::mt19937& generator();
void seed(std::uint32_t value);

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
