package com.umbra.test;

import com.umbra.NativeMessages;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.libsdl.app.SDLActivity;

/**
 * Stands in for the game's activity: records every call with its arguments written in ASCII (other
 * characters as Java escapes of their UTF-16 units, so the test reads exactly what Java received), and
 * answers advert requests by message from a thread of its own, as the native SDK does.
 */
public class RecordingActivity extends SDLActivity {
    private final List<String> calls = new ArrayList<>();
    private final List<WeakReference<Object>> passed = new ArrayList<>();
    private final List<Thread> answers = new ArrayList<>();
    private String answer = "0";
    private String refusing = "";
    private boolean weakly = false;

    public RecordingActivity() {
        mSingleton = this;
    }

    // What the tests set and read.

    /** The result the next advert answers carry: "0" for a completed video, anything else for a failure. */
    public void answerWith(String result) {
        answer = result;
    }

    /** Makes every call of the method throw, as a broken SDK would. */
    public void refuse(String method) {
        refusing = method;
    }

    /** Keeps only weak references to the arguments and answers, so that a collection shows what C++ still holds. */
    public void recordWeakly() {
        weakly = true;
    }

    public synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public int liveArguments() {
        for (int i = 0; i < 3; ++i) System.gc();
        synchronized (this) {
            passed.removeIf(reference -> reference.get() == null);
            return passed.size();
        }
    }

    public void awaitAnswers() throws InterruptedException {
        for (Thread thread : answers) thread.join();
        answers.clear();
    }

    /** Sends one message from a new thread and waits for the thread to end. */
    public static void sendFromThread(String objectName, String method, String argument) throws InterruptedException {
        Thread thread = new Thread(() -> NativeMessages.send(objectName, method, argument));
        thread.start();
        thread.join();
    }

    // The activity's methods the game calls.

    public void UMengLogEvent(String key) {
        record("UMengLogEvent", key);
    }

    public void UMengLogEvent(String key, String value) {
        record("UMengLogEvent", key, value);
    }

    public void nativeShowAd(String position, String receiver, String method) {
        record("nativeShowAd", position, receiver, method);
        String result = answer;
        Thread thread = new Thread(() -> NativeMessages.send(receiver, method, position + "|" + result));
        answers.add(thread);
        thread.start();
    }

    public boolean nativeIsEnabledAd(String position) {
        record("nativeIsEnabledAd", position);
        return true;
    }

    public void nativeLogEvent(String key, String value) {
        record("nativeLogEvent", key, value);
    }

    public void nativeLogEvent(String key, HashMap<String, String> params) {
        record("nativeLogEvent", key, params);
    }

    public HashMap<String, String> nativeLogEventMap() {
        record("nativeLogEventMap");
        HashMap<String, String> map = new LinkedHashMap<>();
        if (weakly) keep(map);
        return map;
    }

    public synchronized void record(String method, Object... args) {
        if (method.equals(refusing)) throw new IllegalStateException("the stand-in refuses " + method);
        if (weakly) {
            for (Object arg : args) keep(arg);
            return;
        }
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(describe(args[i]));
        }
        calls.add(line.append(')').toString());
    }

    private synchronized void keep(Object value) {
        if (value instanceof String || value instanceof Map) passed.add(new WeakReference<>(value));
    }

    private static String describe(Object value) {
        if (value instanceof String text) return '"' + ascii(text) + '"';
        if (value instanceof Map<?, ?> map) {
            StringBuilder pairs = new StringBuilder("{");
            for (Map.Entry<?, ?> entry : map.entrySet()) {
                if (pairs.length() > 1) pairs.append(", ");
                pairs.append(describe(entry.getKey())).append('=').append(describe(entry.getValue()));
            }
            return pairs.append('}').toString();
        }
        return String.valueOf(value);
    }

    private static String ascii(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) out.append(c);
            else out.append(String.format("\\u%04x", (int) c));
        }
        return out.toString();
    }
}
