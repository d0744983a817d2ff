package asmaulhusna.host;

import java.time.Duration;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The tests' host: logs every call and answers from a script (Recorder). Unscripted calls answer
 * false, 0, 0.0 or empty text, except the blocking fetch, which really GETs an http URL on 127.0.0.1
 * (the tests' local servers) and answers empty text for any other. All state is guarded by the
 * instance: calls come from any thread; a fetch runs outside the guard so it holds up no other call.
 */
final class RecordingBehaviour implements Behaviour {
    static final RecordingBehaviour INSTANCE = new RecordingBehaviour();

    private static final String FIREBASE = "com/revivuzurez/library/FirebaseWrapper";
    private static final String WRAPPER = "com/revivuzurez/wrapper/CreativeWrapper";

    private final BlockingFetch fetch = new BlockingFetch(Duration.ofSeconds(5));

    /** A scripted answer; value null means a null string (or the neutral value for primitives). */
    private static final class Answer {
        final String value;

        Answer(String value) {
            this.value = value;
        }
    }

    private final List<String> lines = new ArrayList<>();
    private final Map<String, Answer> sticky = new HashMap<>();
    private final Map<String, Deque<Answer>> once = new HashMap<>();
    private final Map<String, String> failures = new HashMap<>();
    private final List<String[]> pendingParameters = new ArrayList<>();

    private RecordingBehaviour() {}

    static String scriptKey(String classPath, String method, String signature) {
        return classPath + "/" + method + " " + signature;
    }

    @Override
    public Object answer(HostCall call) {
        Answer scripted = record(call);
        if (scripted == null && WRAPPER.equals(call.classPath) && call.method.equals("getStringFromURL")) {
            String url = asText(call.args[0]);
            return url != null && BlockingFetch.isLoopbackHttp(url) ? fetch.get(url) : "";
        }
        return convert(call.resultKind(), scripted);
    }

    // Logs the call and finds its scripted answer (null when none); throws a scripted failure.
    private synchronized Answer record(HostCall call) {
        List<String[]> parameters = List.of();
        if (FIREBASE.equals(call.classPath)) {
            if (call.method.equals("addParameter") && call.args.length == 2) {
                pendingParameters.add(new String[] {asText(call.args[0]), asText(call.args[1])});
            } else if (call.method.equals("logEvent")) {
                parameters = new ArrayList<>(pendingParameters);
                pendingParameters.clear();
            }
        }
        lines.add(line(call, parameters));

        String key = scriptKey(call.classPath, call.method, call.signature);
        String failure = failures.get(key);
        if (failure != null) throw new RuntimeException(failure);

        Answer answer = null;
        Deque<Answer> queued = once.get(key);
        if (queued != null && !queued.isEmpty()) answer = queued.removeFirst();
        if (answer == null) answer = sticky.get(key);
        return answer;
    }

    private static Object convert(String kind, Answer answer) {
        switch (kind) {
            case "V":
                return null;
            case "Z":
                return answer != null && "true".equals(answer.value);
            case "I":
                return answer == null || answer.value == null ? 0 : Integer.parseInt(answer.value.trim());
            case "F":
                return answer == null || answer.value == null ? 0f : Float.parseFloat(answer.value.trim());
            default:
                return answer == null ? "" : answer.value;
        }
    }

    static String asText(Object value) {
        return value == null ? null : value.toString();
    }

    // One record: fields joined by tabs, see Recorder.takeCalls.
    private static String line(HostCall call, List<String[]> parameters) {
        StringBuilder out = new StringBuilder();
        out.append(escape(call.classPath)).append('\t').append(escape(call.method)).append('\t')
                .append(escape(call.signature)).append('\t').append(call.args.length);
        for (Object arg : call.args) out.append('\t').append(escape(asText(arg)));
        out.append('\t').append(parameters.size());
        for (String[] parameter : parameters) {
            out.append('\t').append(escape(parameter[0])).append('\t').append(escape(parameter[1]));
        }
        return out.toString();
    }

    static String escape(String text) {
        if (text == null) return "\\N";
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '\\': out.append("\\\\"); break;
                case '\t': out.append("\\t"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                default: out.append(c);
            }
        }
        return out.toString();
    }

    synchronized String[] takeLines() {
        String[] taken = lines.toArray(new String[0]);
        lines.clear();
        return taken;
    }

    synchronized void setAnswer(String key, String value) {
        sticky.put(key, new Answer(value));
    }

    synchronized void queueAnswer(String key, String value) {
        once.computeIfAbsent(key, k -> new ArrayDeque<>()).addLast(new Answer(value));
    }

    synchronized void setFailure(String key, String message) {
        if (message == null) failures.remove(key);
        else failures.put(key, message);
    }

    synchronized void reset() {
        lines.clear();
        sticky.clear();
        once.clear();
        failures.clear();
        pendingParameters.clear();
    }
}
