package com.tool;

import com.umbra.test.RecordingActivity;
import org.libsdl.app.SDLActivity;

/** Stands in for the game's vibration helper: the activity it was given records the request. */
public final class VibrationTool {
    private VibrationTool() {}

    public static void Vibrate(SDLActivity activity, long milliseconds) {
        ((RecordingActivity) activity).record("Vibrate", activity.getClass().getSimpleName(), milliseconds);
    }
}
