package asmaulhusna.host;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.time.Duration;
import java.util.Locale;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The runner's host: harmless real things. Device facts come from system properties
 * ("asmaulhusna.packageName", "asmaulhusna.tablet", "asmaulhusna.capabilityCode", "asmaulhusna.language",
 * "asmaulhusna.country", "asmaulhusna.online", "asmaulhusna.sdkVersion", "asmaulhusna.screenshotDir",
 * "asmaulhusna.httpTimeoutMs"); sharing, notifications and toasts go to stdout. Links are opened by
 * the engine, not here. Ads and analytics do nothing and answer "not ready".
 */
final class DesktopBehaviour implements Behaviour {
    private static final String WRAPPER = "com/revivuzurez/wrapper/CreativeWrapper";
    private static final String LIBRARY_WRAPPER = "com/revivuzurez/library/CreativeWrapper";

    private final String packageName = System.getProperty("asmaulhusna.packageName", "com.revivuzurez.asmaulhusna");
    private final boolean tablet = Boolean.getBoolean("asmaulhusna.tablet");
    private final int capabilityCode = Integer.getInteger("asmaulhusna.capabilityCode", 2);
    private final String language = System.getProperty("asmaulhusna.language", Locale.getDefault().getLanguage());
    private final String country = System.getProperty("asmaulhusna.country", Locale.getDefault().getCountry());
    private final boolean online = Boolean.parseBoolean(System.getProperty("asmaulhusna.online", "true"));
    private final int sdkVersion = Integer.getInteger("asmaulhusna.sdkVersion", 30);
    private final BlockingFetch fetch = new BlockingFetch(Duration.ofMillis(Integer.getInteger("asmaulhusna.httpTimeoutMs", 10000)));
    private final AtomicInteger nextNotificationId = new AtomicInteger(1);

    @Override
    public Object answer(HostCall call) throws Exception {
        if (LIBRARY_WRAPPER.equals(call.classPath) && call.method.equals("shareText")) {
            say("share: " + call.args[0]);
            return null;
        }
        if (!WRAPPER.equals(call.classPath)) return neutral(call);
        Object[] a = call.args;
        switch (call.method) {
            case "hasInternetAccess": return online;
            case "getUUID": return UUID.nameUUIDFromBytes((packageName + System.getProperty("user.name")).getBytes(StandardCharsets.UTF_8)).toString();
            case "getCountry": return country;
            case "getPackageName": return packageName;
            case "isTablet": return tablet;
            case "getVersionSDK": return sdkVersion;
            case "getDeviceCapabilityCode": return capabilityCode;
            case "getAvailableMemory": return Runtime.getRuntime().freeMemory() / (1024f * 1024f);
            case "isAppInstalled": return false;
            case "isEqualLanguageCode": return sameLanguage(String.valueOf(a[0]), language);
            case "getSoundDuration": return 0f;
            case "getAppDirectory": return System.getProperty("user.dir");
            case "getStringFromURL": return fetch.get(String.valueOf(a[0]));
            case "createNotification":
                int id = nextNotificationId.getAndIncrement();
                say("notification " + id + ": " + a[0] + " - " + a[1]);
                return id;
            case "updateNotification": say("notification " + a[0] + " updated: " + a[1] + " - " + a[2]); return null;
            case "scheduleNotification": say("notification in " + a[2] + " s: " + a[0] + " - " + a[1]); return null;
            case "showToast": say("toast: " + a[0]); return null;
            case "shareText": say("share: " + a[0]); return null;
            case "shareImage": say("share image: " + a[0]); return null;
            case "copyFileToSD": copyScreenshot(String.valueOf(a[0]), String.valueOf(a[1])); return null;
            default:
                say(call.method + (a.length == 0 ? "" : " " + java.util.Arrays.toString(a)));
                return neutral(call);
        }
    }

    private static Object neutral(HostCall call) {
        switch (call.resultKind()) {
            case "Z": return false;
            case "I": return 0;
            case "F": return 0f;
            case "V": return null;
            default: return "";
        }
    }

    private static void say(String text) {
        System.out.println("[host] " + text);
    }

    // Java still knows the old ISO codes ("in" for Indonesian, "iw" for Hebrew, "ji" for Yiddish).
    static boolean sameLanguage(String code, String deviceLanguage) {
        return canonical(code).equals(canonical(deviceLanguage));
    }

    private static String canonical(String code) {
        String lower = code.toLowerCase(Locale.ROOT);
        switch (lower) {
            case "in": return "id";
            case "iw": return "he";
            case "ji": return "yi";
            default: return lower;
        }
    }

    // The phone copies a screenshot to its gallery and then tells the app; here a folder stands in.
    private void copyScreenshot(String folder, String fileName) {
        Path source = Paths.get(folder, fileName);
        Path targetDir = Paths.get(System.getProperty("asmaulhusna.screenshotDir",
                Paths.get(System.getProperty("java.io.tmpdir"), "asmaulhusna-screenshots").toString()));
        try {
            Files.createDirectories(targetDir);
            Path target = targetDir.resolve(fileName);
            Files.copy(source, target, StandardCopyOption.REPLACE_EXISTING);
            say("screenshot copied to " + target);
            Thread notify = new Thread(() -> {
                try {
                    com.revivuzurez.wrapper.CreativeWrapper.onCopyFileToSDSuccess(target.toString());
                } catch (UnsatisfiedLinkError e) {
                    say("no native library for the copy notification");
                }
            }, "host-copy-notify");
            notify.setDaemon(true);
            notify.start();
        } catch (Exception e) {
            say("screenshot copy failed: " + e);
        }
    }
}
