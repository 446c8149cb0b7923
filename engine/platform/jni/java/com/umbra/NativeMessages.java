package com.umbra;

/**
 * The way back into the game: a string message for a method of a named scene object. Any thread may
 * send; the game queues the message and hands it to the object on its own thread in its next frame, and
 * drops a message for an object or method that did not ask for messages. The native side is bound by the
 * game's bridge when it starts, so a message sent before that fails with an UnsatisfiedLinkError.
 */
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String objectName, String method, String argument);
}
