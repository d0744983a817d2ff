/*
 * Keeps typed settings in memory and mirrors the whole set to one XML file. The first access loads
 * the file; getters then answer from memory, while a setter changes the map, serialises all of it
 * and replaces the file. Two mutexes share the work: mutex_ guards the members and is let go
 * before the disk write, so readers do not wait for it, while writeMutex_ is held through the
 * write, so saves land in the order of the changes. Where both are needed, writeMutex_ comes
 * first. An open WriteBatch postpones the saving until the last batch closes.
 */
#include "engine/storage/UserDefault.h"

#include <cstring>

#include <charconv>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <type_traits>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "userDefault";

// Keys and text values may hold any bytes; XML cannot (control bytes, invalid UTF-8, attribute
// whitespace normalisation). Every byte outside printable ASCII, and '%' itself, is written as %XX.
std::string escapeBytes(const std::string& raw) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    // Unsigned, because a negative char would give a negative index into hex.
    for (unsigned char c : raw) {
        // The text "5%" becomes "5%25": '%' is 0x25, its high half 2 and its low half 5. The UTF-8
        // bytes C3 A9 become "%C3%A9". Escaping '%' itself is what makes the reading back
        // unambiguous.
        if (c < 0x20 || c >= 0x7F || c == '%') {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescapeBytes(const char* text, std::string& out) {
    out.clear();
    for (const char* p = text; *p; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        // Each digit is looked at only if the one before it was valid, so a text ending in "%" or
        // "%2" is refused without reading past its terminator. "%25" gives hi 2, lo 5 and the byte
        // 0x25.
        int hi = p[1] ? hexDigit(p[1]) : -1;
        int lo = hi >= 0 && p[2] ? hexDigit(p[2]) : -1;
        if (lo < 0) return false;
        out.push_back(static_cast<char>((hi << 4) | lo));
        // Skips the two digits; the loop's own step skips the '%'.
        p += 2;
    }
    return true;
}

template <typename T>
std::string numberToText(T value) {
    // Ample room: the longest shortest-form double, such as -1.7976931348623157e+308, takes 24
    // characters.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

template <typename T>
bool textToNumber(const char* text, T& value) {
    std::string_view view(text);
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be used up: "12px" stops after 12 and is refused, as is a number too
    // large for T.
    return ec == std::errc() && end == view.data() + view.size() && !view.empty();
}

const char* typeName(const UserDefault::Value& value) {
    // The numbers are the positions in the Value variant and must agree with the in_place_index
    // setters below. The names go into the file and textToValue looks for them, so renaming one
    // makes stored entries of that type unreadable.
    switch (value.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        case 3: return "double";
        default: return "string";
    }
}

std::string valueToText(const UserDefault::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // bool needs its own branch, since std::to_chars does not accept it.
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return escapeBytes(v);
            } else {
                return numberToText(v);
            }
        },
        value);
}

// Reverse of valueToText. It returns false for an unknown type name or a text that does not fit
// the type, and out is then unchanged.
bool textToValue(const std::string& type, const char* text, UserDefault::Value& out) {
    if (type == "bool") {
        std::string_view t(text);
        if (t != "true" && t != "false") return false;
        out = (t == "true");
        return true;
    }
    if (type == "int") {
        int v = 0;
        if (!textToNumber(text, v)) return false;
        out = v;
        return true;
    }
    if (type == "float") {
        float v = 0;
        if (!textToNumber(text, v)) return false;
        out = v;
        return true;
    }
    if (type == "double") {
        double v = 0;
        if (!textToNumber(text, v)) return false;
        out = v;
        return true;
    }
    if (type == "string") {
        std::string v;
        if (!unescapeBytes(text, v)) return false;
        out = std::move(v);
        return true;
    }
    return false;
}

}  // namespace

UserDefault& UserDefault::instance() {
    // Leaked on purpose: background threads may still read switches while statics go away.
    static UserDefault* store = new UserDefault();
    return *store;
}

void UserDefault::ensureLoadedLocked() {
    if (loaded_) return;
    // Set before the reading, so a missing or damaged file is dealt with once and not at every
    // access; reload clears it. The caller must hold mutex_.
    loaded_ = true;
    values_.clear();
    FileUtils& files = FileUtils::instance();
    // Fixed at load time: a writable folder changed later takes effect only after reload.
    path_ = files.getWritablePath() + kFileName;
    if (!files.isFileExist(path_)) return;

    std::string text = files.getStringFromFile(path_);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.child(kRootName);
    if (!parsed || !root) {
        // Moved out of the way because the next save would replace the file and the damaged
        // contents would be lost.
        std::string aside = path_ + ".damaged";
        // rename() replaces an older damaged copy in one step.
        if (std::rename(path_.c_str(), aside.c_str()) != 0) files.removeFile(path_);
        ENGINE_LOGW(kTag, "damaged %s (%s), set aside as %s; starting empty", path_.c_str(),
                    parsed ? "no root element" : parsed.description(), aside.c_str());
        return;
    }
    for (pugi::xml_node node : root.children("entry")) {
        std::string key;
        Value value;
        if (!unescapeBytes(node.attribute("key").value(), key) ||
            !textToValue(node.attribute("type").value(), node.attribute("value").value(), value)) {
            ENGINE_LOGW(kTag, "skipping unreadable entry '%s' in %s", node.attribute("key").value(), path_.c_str());
            // One bad entry does not cost the others. It is not in values_, so the next save
            // writes the file without it.
            continue;
        }
        // If a key appears twice in the file, the later entry wins.
        values_[key] = std::move(value);
    }
}

namespace {

// Equal type and the same text in the file: floats by their bits, so -0 and 0 stay apart.
bool sameValue(const UserDefault::Value& a, const UserDefault::Value& b) {
    // A changed type counts as a change: int 1 and double 1 are stored differently, and getValue
    // tells them apart.
    if (a.index() != b.index()) return false;
    // Comparing bits also makes a NaN equal to itself; with == it would be saved again each time
    // it is set.
    if (const float* x = std::get_if<float>(&a)) return std::memcmp(x, &std::get<float>(b), sizeof *x) == 0;
    if (const double* x = std::get_if<double>(&a)) return std::memcmp(x, &std::get<double>(b), sizeof *x) == 0;
    return a == b;
}

}  // namespace

std::string UserDefault::serializeLocked() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, value] : values_) {
        pugi::xml_node node = root.append_child("entry");
        // pugixml copies the text into the document, so the temporary string may go at the end of
        // the line. The caller holds mutex_ while values_ is walked.
        node.append_attribute("key") = escapeBytes(key).c_str();
        node.append_attribute("type") = typeName(value);
        node.append_attribute("value") = valueToText(value).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void UserDefault::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> writeLock(writeMutex_);
    std::string text;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ensureLoadedLocked();
        auto it = values_.find(key);
        // The file holds it already: a durable write costs two fsyncs, and start-up sets the same
        // flags several times.
        if (!unsaved_ && it != values_.end() && sameValue(it->second, value)) return;
        values_[key] = std::move(value);
        if (openBatches_ > 0) {
            // The value is already in values_, so getters see it at once; only the file waits for
            // the batch to close.
            batchChanged_ = true;
            return;
        }
        // A snapshot of all settings taken under the lock, so the file is written from a
        // consistent state after mutex_ is released.
        text = serializeLocked();
        path = path_;
    }
    saveText(text, path, "'" + key + "'");
}

// Call with writeMutex_ held but not mutex_, which is taken here and would deadlock. A failed save
// leaves the values in memory and sets unsaved_; since each save writes the full set, the next
// successful one, for whatever key, catches up on everything.
void UserDefault::saveText(const std::string& text, const std::string& path, const std::string& what) {
    const bool saved = FileUtils::instance().writeStringToFile(text, path);
    if (!saved) ENGINE_LOGE(kTag, "cannot save %s to %s; kept in memory only", what.c_str(), path.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    unsaved_ = !saved;
}

UserDefault::WriteBatch::WriteBatch() {
    UserDefault& store = instance();
    std::lock_guard<std::mutex> lock(store.mutex_);
    // A count and not a flag, so batches may nest or overlap between threads.
    ++store.openBatches_;
}

UserDefault::WriteBatch::~WriteBatch() {
    UserDefault& store = instance();
    std::lock_guard<std::mutex> writeLock(store.writeMutex_);
    std::string text;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(store.mutex_);
        // The decrement comes first and so always happens. With two batches open the first to
        // close goes from 2 to 1 and returns; the second reaches 0 and writes, provided something
        // changed.
        if (--store.openBatches_ > 0 || !store.batchChanged_) return;
        store.batchChanged_ = false;
        text = store.serializeLocked();
        path = store.path_;
    }
    store.saveText(text, path, "a batch of settings");
}

// The stored type must be exactly T: a value set as int 3 and read as float gives the default,
// with no conversion. The result is a copy, so it stays valid after the lock is released.
template <typename T>
T UserDefault::getValue(const std::string& key, T defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) { return getValue(key, defaultValue); }
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) { return getValue(key, defaultValue); }
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) { return getValue(key, defaultValue); }
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return getValue(key, defaultValue);
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return getValue(key, defaultValue);
}

// The index picks the variant alternative outright instead of leaving it to overload resolution; 0
// to 4 follow the order in typeName.
void UserDefault::setBoolForKey(const std::string& key, bool value) { setValue(key, Value(std::in_place_index<0>, value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { setValue(key, Value(std::in_place_index<1>, value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { setValue(key, Value(std::in_place_index<2>, value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { setValue(key, Value(std::in_place_index<3>, value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, Value(std::in_place_index<4>, value));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    return values_.count(key) != 0;
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> writeLock(writeMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    // Only forgets; the file is read at the next access. Values that never reached the disk are
    // lost here.
    loaded_ = false;
    values_.clear();
    path_.clear();
    unsaved_ = false;
    // Changes of a batch still open are dropped with the map. Were this left true, closing the
    // batch would serialise the emptied map. openBatches_ is kept, because each open batch will
    // still count itself down.
    batchChanged_ = false;
}

std::string UserDefault::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // path_ is empty until the first load, so loading comes first.
    ensureLoadedLocked();
    return path_;
}

}  // namespace engine
