#pragma once
// Text across the host boundary: real UTF-8 on our side, UTF-16 on the host's.
// The VM's own "modified UTF-8" (NewStringUTF / GetStringUTFChars) is never used: it encodes
// characters outside the BMP as two 3-byte surrogates and U+0000 as two bytes, which is not UTF-8.

#include <jni.h>

#include <string>
#include <string_view>

#include "jni/LocalRef.h"

namespace jni {

// Invalid input never gives undefined text: each maximal invalid subsequence becomes one U+FFFD
// (overlong forms, surrogates encoded in UTF-8, values above U+10FFFF and truncated sequences too).
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view utf16);

// A new host string holding `utf8`; null only when the VM is out of memory (its exception is cleared).
[[nodiscard]] LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8);
// The host string as UTF-8; a null string gives empty text. Does not take ownership of `text`.
[[nodiscard]] std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace jni
