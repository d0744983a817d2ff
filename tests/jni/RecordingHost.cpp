/*
 * Drives a Java class inside the VM through static JNI calls: it scripts answers and failures,
 * fetches the recorded calls as text lines and parses them into HostCall values, and has natives
 * invoked from a Java thread. No state is kept on this side, so recorded calls and scripted
 * answers outlive a single test unless they are taken or reset() is called. startRecordingHost()
 * has to succeed before anything that reaches the recorder.
 */
#include "RecordingHost.h"

#include <sstream>

#include "jni/Jni.h"

namespace recording {
namespace {

constexpr const char* kRecorder = "asmaulhusna/host/Recorder";
constexpr const char* kString = "Ljava/lang/String;";

// Undoes the escaping of one field. A field that is exactly \N stands for null and is tested
// first; real text of that form arrives with its backslash doubled, as \\N, and the loop turns it
// back into \N.
std::string unescape(const std::string& field) {
    if (field == "\\N") return "<null>";
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash in last place has no partner to read, so it is kept as it stands.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out.push_back(field[i]);
            continue;
        }
        switch (field[++i]) {
            case 't': out.push_back('\t'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            // Covers the doubled backslash, which yields a single one; for other characters the
            // backslash is dropped.
            default: out.push_back(field[i]);
        }
    }
    return out;
}

// Splits at raw tabs before unescaping, so a tab inside a text, which arrives as \t, cannot split
// its field. Empty fields are kept, as the positions matter: two tabs in a row give an empty
// field, and an empty line gives one empty field.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Reads the fields in order: class path, method, signature, argument count, the arguments,
// parameter count, then key and value in turn. After the signature, the fields 2, hi, 3, 0 give
// args {"hi", "3"} and no parameters.
HostCall parse(const std::string& line) {
    const std::vector<std::string> f = splitFields(line);
    HostCall call;
    size_t i = 0;
    // Past the end it yields empty text, so a missing text reads as empty, while a missing count
    // makes std::stoi throw.
    auto next = [&]() -> std::string { return i < f.size() ? f[i++] : std::string(); };
    call.classPath = next();
    call.method = next();
    call.signature = next();
    const int argCount = std::stoi(next());
    for (int k = 0; k < argCount; ++k) call.args.push_back(next());
    const int parameterCount = std::stoi(next());
    for (int k = 0; k < parameterCount; ++k) {
        // The key is read in its own statement because C++ does not fix the order in which
        // arguments are evaluated; two next() calls in one argument list could swap key and value.
        std::string key = next();
        call.parameters.emplace_back(std::move(key), next());
    }
    return call;
}

// A Recorder call whose String arguments may be null, which jni::callStatic never passes.
void callWithNullableTexts(const char* method, const std::vector<std::optional<std::string>>& texts) {
    std::string signature = "(";
    for (size_t k = 0; k < texts.size(); ++k) signature += kString;
    signature += ")V";
    auto info = jni::getStaticMethodInfo(kRecorder, method, signature.c_str());
    if (!info) return;
    // Owns the new strings until the call has been made, since a jvalue holds only the raw
    // reference. Null texts add nothing here, so its indexes do not match those of `values`.
    std::vector<jni::LocalRef<jstring>> held;
    // The extra element keeps the array non-empty even when there are no texts.
    std::vector<jvalue> values(texts.size() + 1);
    for (size_t k = 0; k < texts.size(); ++k) {
        if (texts[k]) held.push_back(jni::newString(info->env, *texts[k]));
        values[k].l = texts[k] ? held.back().get() : nullptr;
    }
    info->env->CallStaticVoidMethodA(info->classRef.get(), info->methodId, values.data());
    jni::clearPendingException(info->env, method);
}

}  // namespace

std::string HostCall::describe() const {
    const size_t slash = classPath.rfind('/');
    std::ostringstream out;
    out << (slash == std::string::npos ? classPath : classPath.substr(slash + 1)) << "." << method << signature << " [";
    for (size_t k = 0; k < args.size(); ++k) out << (k ? ", " : "") << args[k];
    out << "]";
    if (!parameters.empty()) {
        out << " {";
        for (size_t k = 0; k < parameters.size(); ++k) {
            out << (k ? ", " : "") << parameters[k].first << "=" << parameters[k].second;
        }
        out << "}";
    }
    return out.str();
}

void PrintTo(const HostCall& call, std::ostream* out) { *out << call.describe(); }

std::string hostJarPath() { return AH_HOST_JAR_PATH; }

bool startRecordingHost(const std::vector<std::string>& extraOptions) {
    std::vector<std::string> options{"-Dasmaulhusna.host=recording"};
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    if (!jni::startVirtualMachine(hostJarPath(), options)) return false;
    // A running VM is not enough: the recorder itself has to confirm that it is in recording mode.
    return jni::callStatic<bool>(kRecorder, "isRecording", "()Z");
}

std::vector<HostCall> takeCalls() {
    std::vector<HostCall> calls;
    auto info = jni::getStaticMethodInfo(kRecorder, "takeCalls", "()[Ljava/lang/String;");
    if (!info) return calls;
    JNIEnv* env = info->env;
    jni::LocalRef<jobjectArray> lines(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(info->classRef.get(), info->methodId)));
    // The exception check comes first because it also clears the exception; a failure and a null
    // array both give an empty list.
    if (jni::clearPendingException(env, "Recorder.takeCalls") || !lines) return calls;
    const jsize count = env->GetArrayLength(lines.get());
    calls.reserve(static_cast<size_t>(count));
    for (jsize k = 0; k < count; ++k) {
        // Each line's reference is released at the end of its round, so a long record does not
        // pile up local references.
        jni::LocalRef<jstring> line(env, static_cast<jstring>(env->GetObjectArrayElement(lines.get(), k)));
        calls.push_back(parse(jni::toUtf8(env, line.get())));
    }
    return calls;
}

void answer(const std::string& classPath, const std::string& method, const std::string& signature,
            const std::optional<std::string>& value) {
    callWithNullableTexts("answer", {classPath, method, signature, value});
}

void answerOnce(const std::string& classPath, const std::string& method, const std::string& signature,
                const std::optional<std::string>& value) {
    callWithNullableTexts("answerOnce", {classPath, method, signature, value});
}

void throwOn(const std::string& classPath, const std::string& method, const std::string& signature,
             const std::optional<std::string>& message) {
    callWithNullableTexts("throwOn", {classPath, method, signature, message});
}

void reset() { jni::callStatic(kRecorder, "reset", "()V"); }

std::string callNativeOnJavaThread(const std::string& classPath, const std::string& method,
                                   const std::optional<std::string>& arg) {
    constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    auto info = jni::getStaticMethodInfo(kRecorder, "callNativeOnJavaThread", kSignature);
    // This text and "exception" below are not empty, so a caller that compares the outcome with ""
    // sees them as failures.
    if (!info) return "no recorder";
    JNIEnv* env = info->env;
    jni::LocalRef<jstring> cls = jni::newString(env, classPath);
    jni::LocalRef<jstring> name = jni::newString(env, method);
    // Only nullopt leaves the reference null; an empty `arg` still passes a real, empty string.
    jni::LocalRef<jstring> text = arg ? jni::newString(env, *arg) : jni::LocalRef<jstring>();
    jvalue values[3];
    values[0].l = cls.get();
    values[1].l = name.get();
    values[2].l = text.get();
    jni::LocalRef<jstring> outcome(
        env, static_cast<jstring>(env->CallStaticObjectMethodA(info->classRef.get(), info->methodId, values)));
    if (jni::clearPendingException(env, "Recorder.callNativeOnJavaThread")) return "exception";
    return jni::toUtf8(env, outcome.get());
}

std::vector<std::string> vmOptions() {
    std::vector<std::string> options;
    // The options arrive one per line, so empty text gives an empty list.
    std::istringstream lines(jni::callStatic<std::string>(kRecorder, "vmOptions", "()Ljava/lang/String;"));
    for (std::string line; std::getline(lines, line);) options.push_back(line);
    return options;
}

std::string describeThread(const std::string& name) {
    return jni::callStatic<std::string>(kRecorder, "describeThread", "(Ljava/lang/String;)Ljava/lang/String;", name);
}

}  // namespace recording
