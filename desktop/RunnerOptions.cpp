#include "RunnerOptions.h"

#include <charconv>

namespace desktop {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* runnerUsage() {
    return "usage: asmaulhusna-runner [--headless] [--shots DIR] [--frames N] [--seed S] [--assets DIR]\n";
}

bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--shots") {
            if (!value(options.shotsDir)) return false;
        } else if (a == "--assets") {
            if (!value(options.assetRoot)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseNumber(v, options.frames) || options.frames < 0) {
                error = "--frames wants a count, not " + v;
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint32_t seed = 0;
            if (!parseNumber(v, seed)) {
                error = "--seed wants a 32-bit number, not " + v;
                return false;
            }
            options.seed = seed;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (!options.shotsDir.empty() && !options.headless) {
        error = "--shots works only with --headless";
        return false;
    }
    return true;
}

}  // namespace desktop
