/*
 * Converts text between UTF-8 and UTF-16 and carries it into and out of VM strings. On the way in,
 * newString decodes the bytes with utf8ToUtf16 and hands the units to the VM; on the way out,
 * toUtf8 copies the units and encodes them with utf16ToUtf8. Malformed input becomes U+FFFD and
 * the conversion goes on, so such text does not survive a round trip.
 */
#include "jni/Text.h"

#include "jni/Exceptions.h"

namespace jni {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Expects a code point up to U+10FFFF that is not a surrogate; utf8ToUtf16 checks this first.
// U+1F600 minus 0x10000 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the
// pair D83D DE00.
void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Picks the shortest form by value, so U+0000 is one zero byte. U+20AC takes three: E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Upper bound: a unit needs at least one input byte, and the two units of a pair come from
    // four.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which excludes overlong forms,
        // UTF-16 surrogates and values above U+10FFFF.
        int length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF, the limits appendCodePoint
            // relies on.
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or F5 and above cannot lead a sequence; it is
            // consumed alone.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char first = k == 1 ? lo : 0x80;
            const unsigned char last = k == 1 ? hi : 0xBF;
            if (j >= n) {
                valid = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[j]);
            if (b < first || b > last) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (valid) {
            appendCodePoint(out, cp);
        } else {
            // The lead and the continuation bytes accepted so far are one maximal invalid part.
            out.push_back(kReplacement);
        }
        // The byte that broke a sequence is not consumed, as it may lead the next one: E2 82 41
        // gives U+FFFD, then 'A'.
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the end falls
        // to the branch for unpaired ones.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The explicit length keeps embedded U+0000 units, which a terminated string could not carry.
    LocalRef<jstring> result(env, env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                                 static_cast<jsize>(utf16.size())));
    clearPendingException(env, "NewString");
    return result;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    // GetStringRegion copies without pinning: nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    if (clearPendingException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(utf16);
}

}  // namespace jni
