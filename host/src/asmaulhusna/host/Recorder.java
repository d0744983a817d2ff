package asmaulhusna.host;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.concurrent.atomic.AtomicReference;

/**
 * The tests' handle on the recording host (system property asmaulhusna.host=recording).
 *
 * Call records, one string each, fields joined by tabs:
 *   classPath, method, signature, N, N arguments, M, M parameter pairs (key, value)
 * Arguments are written as text (true/false, decimal numbers, the text itself). In every field a
 * backslash is written "\\", a tab "\t", a line feed "\n", a carriage return "\r", and a null string
 * is the field "\N". Parameter pairs are set on FirebaseWrapper.logEvent records only: the
 * addParameter calls made since the previous logEvent (the addParameter calls are recorded too).
 */
public final class Recorder {
    private Recorder() {}

    /** Whether the host runs the recording behaviour (else nothing is recorded or scripted). */
    public static boolean isRecording() {
        return Host.behaviour() == RecordingBehaviour.INSTANCE;
    }

    /** The records since the last take, oldest first; the log is emptied. */
    public static String[] takeCalls() {
        return RecordingBehaviour.INSTANCE.takeLines();
    }

    /** From now on the method answers `value` (parsed by its result kind; null: a null string). */
    public static void answer(String classPath, String method, String signature, String value) {
        RecordingBehaviour.INSTANCE.setAnswer(RecordingBehaviour.scriptKey(classPath, method, signature), value);
    }

    /** The next call of the method answers `value`, before any answer set by answer(). Queued in order. */
    public static void answerOnce(String classPath, String method, String signature, String value) {
        RecordingBehaviour.INSTANCE.queueAnswer(RecordingBehaviour.scriptKey(classPath, method, signature), value);
    }

    /** Every later call of the method throws a RuntimeException with `message` (null: stop throwing). */
    public static void throwOn(String classPath, String method, String signature, String message) {
        RecordingBehaviour.INSTANCE.setFailure(RecordingBehaviour.scriptKey(classPath, method, signature), message);
    }

    /** Forgets records, answers, failures and pending analytics parameters. */
    public static void reset() {
        RecordingBehaviour.INSTANCE.reset();
    }

    /**
     * Calls the static (native) method `method` of `classPath` (slash separated) on a new Java thread,
     * with `arg` as its one String argument, or with none when `arg` is null, and waits for it.
     * Returns "" when it returned, else the text of what it threw (UnsatisfiedLinkError when unbound).
     */
    public static String callNativeOnJavaThread(String classPath, String method, String arg) {
        AtomicReference<String> outcome = new AtomicReference<>("");
        Thread thread = new Thread(() -> {
            try {
                Class<?> cls = Class.forName(classPath.replace('/', '.'));
                if (arg == null) {
                    Method m = cls.getMethod(method);
                    m.invoke(null);
                } else {
                    Method m = cls.getMethod(method, String.class);
                    m.invoke(null, arg);
                }
            } catch (InvocationTargetException e) {
                outcome.set(String.valueOf(e.getCause()));
            } catch (Throwable e) {
                outcome.set(e.toString());
            }
        }, "host-native-caller");
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return e.toString();
        }
        return outcome.get();
    }

    /** The options the VM was started with, one a line. */
    public static String vmOptions() {
        return String.join("\n", java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments());
    }

    /** "daemon" or "user" for a live thread of that name, "" when there is none. */
    public static String describeThread(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.isAlive() && thread.getName().equals(name)) return thread.isDaemon() ? "daemon" : "user";
        }
        return "";
    }
}
