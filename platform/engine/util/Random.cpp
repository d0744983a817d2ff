/*
 * Routes each draw to the plugged-in source or, without one, to the shared generator. The choice
 * is made anew on every call, so a source set midway takes effect with the next number.
 */
#include "engine/util/Random.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine::random {

namespace {

class GeneratorSource : public Source {
public:
    int uniformInt(int min, int max) override {
        std::uniform_int_distribution<int> dist(min, max);
        return dist(generator());
    }
    float uniformReal(float min, float max) override {
        static_assert(std::mt19937::max() == 0xFFFFFFFFu, "one draw must be 32 bits");
        // Takes exactly one draw per number, so a seeded sequence advances by a known step.
        return uniformRealFromDraw(min, max, static_cast<std::uint32_t>(generator()()));
    }
};

std::shared_ptr<Source>& plugged() {
    static std::shared_ptr<Source> source;
    return source;
}

Source& current() { return plugged() ? *plugged() : generatorSource(); }

}  // namespace

std::mt19937& generator() {
    static std::mt19937 shared;  // default seed until the app or a test seeds it
    return shared;
}

void seed(std::uint32_t value) { generator().seed(value); }

Source& generatorSource() {
    static GeneratorSource source;
    return source;
}

void setSource(std::shared_ptr<Source> source) { plugged() = std::move(source); }

int uniformInt(int min, int max) {
    // Sources are promised min <= max, and the standard distribution requires it.
    if (max < min) std::swap(min, max);
    return current().uniformInt(min, max);
}

float uniformRealFromDraw(float min, float max, std::uint32_t draw) {
    double unit = static_cast<double>(draw) / 4294967296.0;  // [0, 1)
    float result = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    // For 0 to 1 the largest draw lies so near 1 that the float rounds to 1; nextafter moves it
    // one float down. An empty range has no value below max and is left alone.
    if (max > min && result >= max) result = std::nextafter(max, min);
    return result;
}

float uniformReal(float min, float max) { return current().uniformReal(min, max); }

int systemRand() { return std::rand(); }

void seedSystemRand(unsigned value) { std::srand(value); }

}  // namespace engine::random
