package org.libsdl.app;

/** Stands in for SDL's activity with the one thing the game asks of it: the running activity. */
public class SDLActivity {
    protected static SDLActivity mSingleton;

    public static SDLActivity getContext() {
        return mSingleton;
    }
}
