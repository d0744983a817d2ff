package asmaulhusna.host;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.time.Duration;

/** The host's blocking fetch (getStringFromURL): the body of a 2xx answer, empty text on any failure. */
final class BlockingFetch {
    private final Duration timeout;
    private volatile HttpClient http;

    BlockingFetch(Duration timeout) {
        this.timeout = timeout;
    }

    String get(String url) {
        try {
            HttpClient client = http;
            if (client == null) {
                client = HttpClient.newBuilder().connectTimeout(timeout).followRedirects(HttpClient.Redirect.NORMAL).build();
                http = client;
            }
            HttpRequest request = HttpRequest.newBuilder(URI.create(url)).timeout(timeout).GET().build();
            HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString(StandardCharsets.UTF_8));
            int status = response.statusCode();
            return status >= 200 && status < 300 ? response.body() : "";
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return "";
        } catch (Exception e) {
            return "";
        }
    }

    /** True for an http URL on this machine's loopback address, the only place tests may reach. */
    static boolean isLoopbackHttp(String url) {
        try {
            URI uri = URI.create(url);
            String host = uri.getHost();
            return "http".equals(uri.getScheme()) && ("127.0.0.1".equals(host) || "localhost".equals(host));
        } catch (IllegalArgumentException e) {
            return false;
        }
    }
}
