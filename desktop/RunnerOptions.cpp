/*
 * Turns the runner's argument list into a RunnerOptions, or into a message about the first thing
 * found wrong. parseRunnerOptions walks the arguments once and hands sizes, points, dates and
 * codes to small parsers, each of which accepts the whole text or refuses it. The numeric ones
 * rest on parseNumber, and those for taps and drags share splitAt for the time after the '@'.
 * Rules that tie several options together are checked after the walk, so they do not depend on the
 * order of the command line. No state is kept between calls.
 */
#include "RunnerOptions.h"

#include <charconv>
#include <cmath>

namespace desktop {

namespace {
// Succeeds only when the number fills the whole text, so "12px", " 12", "+12" and an empty text
// are refused, as is a value too large for T. from_chars ignores the locale, so the decimal point
// is always '.'. Read out only after true: "12px" fails with 12 already stored.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "1366x768": both sides positive.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Locals keep a bad height from changing the caller's width. For "1366x768" x is 4, giving
    // 1366 and 768; a second 'x' would stay in the height's text and fail there.
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h) || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}
// "X,Y": two finite numbers.
bool parsePoint(const std::string& text, float& x, float& y) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    // from_chars also reads "inf" and "nan" as numbers, hence the finite tests.
    return parseNumber(text.substr(0, comma), x) && parseNumber(text.substr(comma + 1), y) && std::isfinite(x) &&
           std::isfinite(y);
}

// Seconds of the virtual clock: finite, not negative.
bool parseSeconds(const std::string& text, double& seconds) {
    return parseNumber(text, seconds) && std::isfinite(seconds) && seconds >= 0;
}

// "<where>@SECONDS": the part before the last '@' and the time after it.
bool splitAt(const std::string& text, std::string& where, double& seconds) {
    auto at = text.rfind('@');
    if (at == std::string::npos) return false;
    where = text.substr(0, at);
    return parseSeconds(text.substr(at + 1), seconds);
}

bool parseTap(const std::string& text, ScriptedInput& input) {
    std::string where;
    input.kind = ScriptedInput::Kind::Tap;
    return splitAt(text, where, input.seconds) && parsePoint(where, input.x, input.y);
}

// "10,20:300,20@2" is cut at the '@', then at the ':' into the start 10,20 and the end 300,20. A
// second ':' stays in the end point's text and fails as a number.
bool parseDrag(const std::string& text, ScriptedInput& input) {
    std::string where;
    input.kind = ScriptedInput::Kind::Drag;
    if (!splitAt(text, where, input.seconds)) return false;
    auto colon = where.find(':');
    return colon != std::string::npos && parsePoint(where.substr(0, colon), input.x, input.y) &&
           parsePoint(where.substr(colon + 1), input.toX, input.toY);
}

// Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "YYYY-MM-DD", optionally followed by "THH:MM" or "THH:MM:SS"; every field in its calendar range.
bool parseDate(const std::string& text, engine::LocalTime& out) {
    // Reads exactly width digits at a fixed place. The digit test is needed because parseNumber
    // alone would take "-5" as a two-character field; it also means no field can be negative, so
    // the range checks below need no lower bound for the time.
    auto field = [&](size_t at, size_t width, int& value) {
        if (at + width > text.size()) return false;
        for (size_t k = at; k < at + width; ++k)
            if (text[k] < '0' || text[k] > '9') return false;
        return parseNumber(text.substr(at, width), value);
    };
    engine::LocalTime t;
    // The length test stands first because it makes reading text[4] and text[7] valid.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
    if (!field(0, 4, t.year) || !field(5, 2, t.month) || !field(8, 2, t.day)) return false;
    if (text.size() > 10) {
        // Only 16 characters ("2024-02-29T08:30") or 19 (with ":15" added) pass, which keeps
        // text[13] and, in the longer form, text[16] inside the text.
        if (text[10] != 'T' || (text.size() != 16 && text.size() != 19) || text[13] != ':') return false;
        if (!field(11, 2, t.hour) || !field(14, 2, t.minute)) return false;
        if (text.size() == 19 && (text[16] != ':' || !field(17, 2, t.second))) return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays, as 0 or 13 would read outside the table.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    // February 2024 gives 28 + 1 = 29 days and February 2023 gives 28, so 2023-02-29 is refused.
    const int days = kDays[t.month - 1] + (t.month == 2 && leapYear(t.year) ? 1 : 0);
    if (t.day > days || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    out = t;
    return true;
}

// Two ASCII letters, either case; kept in lower case.
bool parseLanguage(const std::string& text, std::string& out) {
    if (text.size() != 2) return false;
    std::string code;
    for (char c : text) {
        // c is a copy, so "ID" is folded to "id" without touching text.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return false;
        code += c;
    }
    out = code;
    return true;
}
}  // namespace

// The defaults quoted here (1366x768, 600 frames, 0.25 s) are typed by hand and must be kept in
// step with the values in RunnerOptions.h.
const char* runnerUsage() {
    return "usage: asmaulhusna-runner [--size WxH] [--assets DIR] [--writable DIR] [--frames N] [--seed S]\n"
           "                          [--date YYYY-MM-DD[THH:MM[:SS]]] [--lang XX]\n"
           "                          [--headless [--audio] [--shots DIR [--shot-at SECONDS]...]\n"
           "                           [--tap X,Y@T]... [--drag X1,Y1:X2,Y2@T]... [--back@T]...]\n"
           "  --size WxH         window (or headless frame) in pixels; default 1366x768\n"
           "  --assets DIR       asset root; default the build's demo pack\n"
           "  --writable DIR     settings folder; default ~/.local/share/asmaulhusna/, or with --shots a\n"
           "                     fresh temporary folder (a first start), removed at exit\n"
           "  --frames N         stop after N frames (headless default: 600, 10 s)\n"
           "  --seed S           seed the random draws before the launch, for repeatable runs\n"
           "  --date D           the device clock stands at this local date (and time; default 00:00:00)\n"
           "  --lang XX          the device language, two letters (\"en\", \"id\"); default the environment's\n"
           "  --headless         no window: virtual clock, EGL surfaceless; no audio device unless --audio\n"
           "  --shots DIR        headless: a PNG of each new screen once its opening has played, and final.png\n"
           "  --shot-at SECONDS  headless: also t<SECONDS>.png at that time of the virtual clock (repeatable)\n"
           "  --tap X,Y@T        headless: a tap at design point X,Y at T seconds of the virtual clock\n"
           "  --drag X1,Y1:X2,Y2@T  headless: a drag from X1,Y1 to X2,Y2 over 0.25 s, starting at T seconds\n"
           "  --back@T           headless: the back key pressed and released at T seconds\n"
           "                     (--tap, --drag and --back repeat, in any order)\n";
}

// Options are filled in during the walk, so after false some fields may already be changed. A
// repeated single-value option keeps its last value, while --shot-at, --tap, --drag and --back
// append.
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not see it as an option. The next argument is
        // taken whatever it looks like, which lets a point begin with a minus, as in "-5,10@1".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a later bad option still wins over the help.
            options.help = true;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--audio") {
            options.audio = true;
        } else if (a == "--shots") {
            if (!value(options.shotsDir)) return false;
        } else if (a == "--assets") {
            if (!value(options.assetRoot)) return false;
        } else if (a == "--writable") {
            if (!value(options.writablePath)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels, not " + v;
                return false;
            }
        } else if (a == "--shot-at") {
            if (!value(v)) return false;
            double seconds = 0;
            if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0) {
                error = "--shot-at wants seconds, not " + v;
                return false;
            }
            // The typed text is kept beside the number because it names the file: "2.0" and "2"
            // are the same time but different names.
            options.shotTimes.push_back({seconds, v});
        } else if (a == "--tap" || a == "--drag") {
            if (!value(v)) return false;
            ScriptedInput input;
            const bool tap = a == "--tap";
            if (tap ? !parseTap(v, input) : !parseDrag(v, input)) {
                error = tap ? "--tap wants X,Y@SECONDS (a design point, then a time), not " + v
                            : "--drag wants X1,Y1:X2,Y2@SECONDS (two design points, then a time), not " + v;
                return false;
            }
            options.inputs.push_back(input);
        } else if (a.rfind("--back", 0) == 0 && (a.size() == 6 || a[6] == '@')) {
            ScriptedInput input;
            input.kind = ScriptedInput::Kind::Back;
            if (a.size() == 6 || !parseSeconds(a.substr(7), input.seconds)) {
                error = "--back wants @SECONDS joined to it, as in --back@2.5, not " + a;
                return false;
            }
            options.inputs.push_back(input);
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Zero is accepted; negatives are refused because -1 in options.frames means no limit
            // was given.
            if (!parseNumber(v, options.frames) || options.frames < 0) {
                error = "--frames wants a count, not " + v;
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The unsigned type does the range check: a minus sign or anything above 4294967295
            // fails to parse.
            uint32_t seed = 0;
            if (!parseNumber(v, seed)) {
                error = "--seed wants a 32-bit number, not " + v;
                return false;
            }
            options.seed = seed;
        } else if (a == "--date") {
            if (!value(v)) return false;
            engine::LocalTime date;
            if (!parseDate(v, date)) {
                error = "--date wants YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], a real date from 1970 on, not " + v;
                return false;
            }
            options.date = date;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            if (!parseLanguage(v, options.language)) {
                error = "--lang wants a two-letter language code such as en or id, not " + v;
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop so that --shots may come before --headless.
    if (!options.shotsDir.empty() && !options.headless) {
        error = "--shots works only with --headless";
        return false;
    }
    if (!options.inputs.empty() && !options.headless) {
        error = "--tap, --drag and --back work only with --headless";
        return false;
    }
    // Together with the --shots check above, this also ties --shot-at to --headless.
    if (!options.shotTimes.empty() && options.shotsDir.empty()) {
        error = "--shot-at needs --shots";
        return false;
    }
    return true;
}

}  // namespace desktop
