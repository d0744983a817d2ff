/*
 * Parses JSON text into a RapidJSON document under a nesting limit. The reader sends its events
 * through a filter that counts open containers, and the document builds its tree from those let
 * through. On failure the document is left null, and the caller may receive a message with the
 * byte offset.
 */
#include "engine/base/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

using rapidjson::SizeType;

// Hands every event to the document, refusing a container past the cap.
class DepthCap {
public:
    DepthCap(rapidjson::Document& doc, unsigned maxDepth) : doc_(doc), maxDepth_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, SizeType length, bool copy) { return doc_.RawNumber(s, length, copy); }
    bool String(const char* s, SizeType length, bool copy) { return doc_.String(s, length, copy); }
    bool Key(const char* s, SizeType length, bool copy) { return doc_.Key(s, length, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(SizeType members) {
        --depth_;
        return doc_.EndObject(members);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(SizeType elements) {
        --depth_;
        return doc_.EndArray(elements);
    }

private:
    // Counts the container being opened, so scalars cost no depth. With a limit of 2, "[[1]]"
    // passes, while the third bracket of "[[[" makes the depth 3 and returns false, which ends the
    // parse.
    bool enter() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }
    rapidjson::Document& doc_;
    unsigned maxDepth_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& doc, std::string* error, unsigned maxDepth) {
    doc.SetNull();
    DepthCap cap(doc, maxDepth);
    // Bounded by length, so the text needs no terminating null.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    // Iterative: the reader keeps its own stack on the heap instead of recursing per level.
    auto generate = [&](rapidjson::Document&) {
        result = reader.Parse<rapidjson::kParseIterativeFlag>(bytes, cap);
        return !result.IsError();
    };
    // Populate takes the built value as the root only when the generator returns true.
    doc.Populate(generate);
    if (!result.IsError()) return true;
    doc.SetNull();
    if (error) {
        // A refused container reaches the reader as a plain termination error, so the flag
        // supplies the real reason.
        const std::string what = cap.tooDeep() ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                                               : rapidjson::GetParseError_En(result.Code());
        *error = what + " at byte " + std::to_string(result.Offset());
    }
    return false;
}

}  // namespace engine
