package asmaulhusna.host;

/**
 * The one road from the wrapper classes to the behaviour chosen at start by the system property
 * "asmaulhusna.host": "desktop" (the default) or "recording" (tests).
 */
public final class Host {
    private static final Behaviour BEHAVIOUR = choose(System.getProperty("asmaulhusna.host", "desktop"));

    private Host() {}

    private static Behaviour choose(String name) {
        if ("recording".equals(name)) return RecordingBehaviour.INSTANCE;
        if (!"desktop".equals(name)) System.err.println("[host] unknown asmaulhusna.host \"" + name + "\", using desktop");
        return new DesktopBehaviour();
    }

    public static Behaviour behaviour() {
        return BEHAVIOUR;
    }

    private static Object dispatch(String classPath, String method, String signature, Object[] args) {
        try {
            return BEHAVIOUR.answer(new HostCall(classPath, method, signature, args));
        } catch (RuntimeException e) {
            throw e;
        } catch (Exception e) {
            throw new RuntimeException(e);
        }
    }

    public static void callVoid(String classPath, String method, String signature, Object... args) {
        dispatch(classPath, method, signature, args);
    }

    public static boolean callBool(String classPath, String method, String signature, Object... args) {
        Object result = dispatch(classPath, method, signature, args);
        return result instanceof Boolean && (Boolean) result;
    }

    public static int callInt(String classPath, String method, String signature, Object... args) {
        Object result = dispatch(classPath, method, signature, args);
        return result instanceof Number ? ((Number) result).intValue() : 0;
    }

    public static float callFloat(String classPath, String method, String signature, Object... args) {
        Object result = dispatch(classPath, method, signature, args);
        return result instanceof Number ? ((Number) result).floatValue() : 0f;
    }

    public static String callString(String classPath, String method, String signature, Object... args) {
        Object result = dispatch(classPath, method, signature, args);
        return result == null ? null : result.toString();
    }
}
