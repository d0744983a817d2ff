#pragma once
// The recording host for tests: starts the VM with the host jar in recording mode, reads the calls
// the host received and scripts its answers. Every function may be called from any thread once the
// VM runs; start it lazily inside a test (never at static initialisation or while tests are listed).

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace recording {

// One static call the host received.
struct HostCall {
    std::string classPath;  // "com/revivuzurez/wrapper/CreativeWrapper"
    std::string method;
    std::string signature;
    // As text: "true"/"false", decimal numbers, the text itself; a null string reads "<null>".
    std::vector<std::string> args;
    // FirebaseWrapper.logEvent only: the (key, value) parameters pushed since the previous event.
    std::vector<std::pair<std::string, std::string>> parameters;

    // "CreativeWrapper.showToast(Ljava/lang/String;I)V [hi, 3]" for failure messages.
    [[nodiscard]] std::string describe() const;
};
void PrintTo(const HostCall& call, std::ostream* out);

// The jar the build made (the class path of every VM the tests start).
[[nodiscard]] std::string hostJarPath();

// Starts the VM once per process: the host jar as class path, -Dasmaulhusna.host=recording, then
// `extraOptions`, then AH_JVM_OPTIONS. True when the VM runs with the recording host.
bool startRecordingHost(const std::vector<std::string>& extraOptions = {});

// The calls received since the last take, oldest first.
[[nodiscard]] std::vector<HostCall> takeCalls();

// From now on the method answers `value`, read by its result kind ("true", "42", "1.5", text);
// nullopt answers a null string. Unscripted methods answer false, 0, 0.0 or empty text.
void answer(const std::string& classPath, const std::string& method, const std::string& signature,
            const std::optional<std::string>& value);
// The next call only; queued answers come before the one set by answer().
void answerOnce(const std::string& classPath, const std::string& method, const std::string& signature,
                const std::optional<std::string>& value);
// Every later call of the method throws a RuntimeException carrying `message`; nullopt stops it.
void throwOn(const std::string& classPath, const std::string& method, const std::string& signature,
             const std::optional<std::string>& message);
// Forgets calls, answers, failures and pending analytics parameters.
void reset();

// Calls the static (native) method on a new Java thread and waits: with `arg` as its one String
// argument, or none. "" when it returned, else what it threw (e.g. an UnsatisfiedLinkError).
std::string callNativeOnJavaThread(const std::string& classPath, const std::string& method,
                                   const std::optional<std::string>& arg = std::nullopt);

// The options the running VM was started with, in order.
[[nodiscard]] std::vector<std::string> vmOptions();

// "daemon" or "user" for a live VM thread of that name, "" when there is none.
[[nodiscard]] std::string describeThread(const std::string& name);

}  // namespace recording
