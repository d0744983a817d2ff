package asmaulhusna.host;

import java.util.Arrays;

/** One static call that reached the host: which method and with what. */
public final class HostCall {
    public final String classPath;
    public final String method;
    public final String signature;
    public final Object[] args;

    HostCall(String classPath, String method, String signature, Object[] args) {
        this.classPath = classPath;
        this.method = method;
        this.signature = signature;
        this.args = args;
    }

    /** The result descriptor: "V", "Z", "I", "F" or "Ljava/lang/String;". */
    public String resultKind() {
        return signature.substring(signature.indexOf(')') + 1);
    }

    public String simpleClassName() {
        return classPath.substring(classPath.lastIndexOf('/') + 1);
    }

    @Override
    public String toString() {
        return simpleClassName() + "." + method + signature + " " + Arrays.toString(args);
    }
}
