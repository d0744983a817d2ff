#include "promotion/NetworkJson.h"

#include <rapidjson/reader.h>

namespace netjson {

namespace {

// Forwards the reader's events to the document, refusing to open more than kMaxDepth levels. With the
// iterative reader and the document's pool allocator nothing recurses, so the cap only bounds work.
template <class Handler>
class DepthCap {
public:
    explicit DepthCap(Handler& inner) : inner_(inner) {}
    bool Null() { return inner_.Null(); }
    bool Bool(bool b) { return inner_.Bool(b); }
    bool Int(int i) { return inner_.Int(i); }
    bool Uint(unsigned u) { return inner_.Uint(u); }
    bool Int64(int64_t i) { return inner_.Int64(i); }
    bool Uint64(uint64_t u) { return inner_.Uint64(u); }
    bool Double(double d) { return inner_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return inner_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return inner_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return inner_.Key(s, n, copy); }
    bool StartObject() { return ++depth_ <= kMaxDepth && inner_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return inner_.EndObject(members);
    }
    bool StartArray() { return ++depth_ <= kMaxDepth && inner_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return inner_.EndArray(elements);
    }

private:
    Handler& inner_;
    int depth_ = 0;
};

}  // namespace

bool parse(const std::string& text, rapidjson::Document& doc) {
    if (text.size() > kMaxTextBytes) return false;
    bool ok = false;
    auto generator = [&](rapidjson::Document& handler) {
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text.c_str());
        DepthCap<rapidjson::Document> capped(handler);
        ok = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, capped).IsError();
        return ok;
    };
    doc.Populate(generator);
    return ok;
}

std::optional<std::string> textMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return std::nullopt;
    const auto it = value.FindMember(name);
    if (it == value.MemberEnd() || !it->value.IsString()) return std::nullopt;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace netjson
