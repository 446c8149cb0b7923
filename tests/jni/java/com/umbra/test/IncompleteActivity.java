package com.umbra.test;

import org.libsdl.app.SDLActivity;

/** An activity built against an older SDK: most methods are missing, one answers with the wrong type. */
public class IncompleteActivity extends SDLActivity {
    public IncompleteActivity() {
        mSingleton = this;
    }

    public void UMengLogEvent(String key) {}

    public String nativeIsEnabledAd(String position) {
        return "yes";
    }
}
