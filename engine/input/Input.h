#pragma once
// The input service: turns the platform's events into the touches and pointer state of one frame.
// Events arrive at any time through HandleEvent; OnInput, at the start of the frame, applies them, so
// every behaviour of a frame sees the same touches. The mouse's left button is one more finger, and the
// events SDL synthesises between mouse and touch are dropped so one finger is never counted twice.
#include "engine/core/EngineService.h"
#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace umbra {

/// A finger going down, moving or lifting, already in bottom-left pixels. A finger is named by its
/// device and its number on that device.
struct PointerEvent {
    int64_t device = 0;
    int64_t finger = 0;
    TouchPhase phase = TouchPhase::Began; // Began, Moved, Ended or Canceled
    Vector2 position{0, 0};
};

enum class MouseButton { Left, Right, Middle };

class Input : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.input = rank::Fingers};
    /// Device number of the mouse's finger (SDL uses it for touches made from the mouse, which are dropped).
    static constexpr int64_t kMouseDevice = SDL_MOUSE_TOUCHID;
    /// Device number of the fingers a replay script plays.
    static constexpr int64_t kScriptDevice = -2;
    /// Fingers held at once; a touch screen reports a handful, and a finger beyond these is ignored
    /// (logged) until it lifts, so a flood of fingers costs each event a bounded look-up.
    static constexpr size_t kMaxFingers = 10;

    /// The current engine's input service, or nullptr when there is no engine or no input yet.
    static Input* Find();
    /// The current engine's input service, created on first use.
    static Input& Get();

    /// Size of the picture in pixels, and of the window in the units of mouse events when they differ
    /// (high-density screens); y is flipped against the height.
    void SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);
    /// The picture's rectangle inside those pixels (from the top left) when bars surround it; the whole
    /// of them until this is called. Screen points are then the picture's own, and a finger that comes
    /// down on a bar touches nothing.
    void SetPictureArea(int x, int y, int width, int height);
    Vector2 ScreenSize() const { return screen_; }

    /// Takes one event of the application's event pump; others than input ones are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Takes one finger event that is already in screen pixels (scripts, tests, other platforms).
    void Push(const PointerEvent& event) { queue_.push_back(event); }
    /// Takes one press of a key (scripts, tests); it is seen in the next frame.
    void PushKey(Key key) { pendingKeys_.push_back(key); }
    /// Plays a replay script on the frame clock from the next frame on, in place of any earlier one.
    void Play(InputScript script) { script_ = std::move(script); }
    /// Starts keeping every finger event as it is applied, stamped with its frame and named by the
    /// finger id the frame saw, so a script of them replays the same touches on the same frames.
    void Record() { recording_ = true; }
    /// The recorded touches, in the order they were applied.
    const std::vector<ScriptedTouch>& Recorded() const { return recorded_; }
    /// Whether a script is playing and has touches still to come.
    bool ScriptPlaying() const { return script_ && !script_->Finished(); }

    /// Applies the events that came since the previous frame.
    void OnInput() override;

    /// Lets one modal layer drawn over everything (an advert, a system dialog) take the fingers that
    /// come down where it says, from their touch down to their lift: they are left out of the touches
    /// and the pointer everyone else reads, and only the layer sees them. An empty claim ends it.
    void SetPointerClaim(std::function<bool(Vector2)> claims) { claim_ = std::move(claims); }
    /// Lets the same layer hold back key presses while it says so: a video must not be skipped by the
    /// back key before it has paid. Presses that come meanwhile are dropped, not kept for later.
    void SetKeyClaim(std::function<bool()> claims) { keyClaim_ = std::move(claims); }

    int TouchCount() const { return static_cast<int>(open_.size()); }
    /// The i-th finger in order of touching down; a default touch (logged) when i is out of range.
    Touch GetTouch(int i) const;
    /// The fingers the modal layer claimed, in order of touching down.
    const std::vector<Touch>& ClaimedTouches() const { return claimed_; }
    /// The pointer: the first unclaimed finger while any is down, else where the mouse was last seen.
    Vector2 MousePosition() const { return pointer_; }
    /// Whether a mouse button is held, went down, or went up during the last frame.
    bool GetMouseButton(MouseButton button) const { return buttons_[Index(button)].held; }
    bool GetMouseButtonDown(MouseButton button) const { return buttons_[Index(button)].down; }
    bool GetMouseButtonUp(MouseButton button) const { return buttons_[Index(button)].up; }
    /// How far the mouse wheel turned during the last frame (y > 0: away from the user).
    Vector2 MouseScrollDelta() const { return scroll_; }
    /// Whether the key was pressed during the last frame (key repeat does not count).
    bool GetKeyDown(Key key) const;

private:
    struct Tracked {
        int64_t device;
        int64_t finger;
        Touch touch;
        bool claimed = false;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    static constexpr size_t Index(MouseButton button) { return static_cast<size_t>(button); }

    Vector2 FromWindow(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    /// A point of the drawable (pixels from the top left) as a point of the picture.
    Vector2 FromDrawable(float x, float y) const;
    bool OnPicture(Vector2 point) const;
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    void CancelAll();
    Tracked* FindTracked(int64_t device, int64_t finger);
    int FreeFingerId() const;
    bool Apply(const PointerEvent& event);
    void Publish();
    void Keep(const PointerEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void PublishKeys();

    Vector2 screen_{0, 0};   // the picture's size
    Vector2 drawable_{0, 0}; // the pixels of the window, bars included
    Vector2 pictureAt_{0, 0};
    Vector2 window_{0, 0};
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> later_; // the events OnInput holds back, swapped with queue_ each frame
    std::vector<Tracked> touches_; // in order of touching down; at most kMaxFingers
    std::vector<std::pair<int64_t, int64_t>> waiting_; // held fingers whose events wait for the next frame
    size_t refused_ = 0;                                // fingers beyond kMaxFingers in this frame
    std::vector<Touch> open_;      // the unclaimed ones, as the frame reads them
    std::vector<Touch> claimed_;
    std::function<bool(Vector2)> claim_;
    std::function<bool()> keyClaim_;
    std::vector<Key> pendingKeys_;
    std::vector<Key> keysDown_;
    Vector2 pointer_{0, 0};
    Vector2 mouse_{0, 0};
    std::array<ButtonState, 3> buttons_{};
    std::array<ButtonState, 3> pendingButtons_{}; // held: current state; down/up: seen since last frame
    Vector2 scroll_{0, 0};
    Vector2 pendingScroll_{0, 0};
    std::optional<InputScript> script_;
    bool recording_ = false;
    std::vector<ScriptedTouch> recorded_;
};

} // namespace umbra
