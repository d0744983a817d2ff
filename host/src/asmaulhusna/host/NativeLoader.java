package asmaulhusna.host;

/**
 * Loads a native library for the class loader of the host classes. System.load binds the library to
 * its caller's loader; called straight from native code it has no caller and the library would go
 * to the boot loader, where the natives of the wrapper classes are never looked up.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String absolutePath) {
        System.load(absolutePath);
    }
}
