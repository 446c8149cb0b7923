#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <string>

namespace umbra {
namespace {

bool Lifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

std::optional<MouseButton> ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

Input* Input::Find() {
    return Engine::Exists() ? Engine::Current().FindService<Input>() : nullptr;
}

Input& Input::Get() {
    return Engine::Current().Service<Input>();
}

void Input::SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    drawable_ = {static_cast<float>(std::max(0, pixelWidth)), static_cast<float>(std::max(0, pixelHeight))};
    screen_ = drawable_;
    pictureAt_ = {0, 0};
    window_ = windowWidth > 0 && windowHeight > 0
                  ? Vector2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)}
                  : drawable_;
}

void Input::SetPictureArea(int x, int y, int width, int height) {
    pictureAt_ = {static_cast<float>(x), static_cast<float>(y)};
    screen_ = {static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height))};
}

Vector2 Input::FromDrawable(float x, float y) const {
    return {x - pictureAt_.x, screen_.y - (y - pictureAt_.y)};
}

Vector2 Input::FromWindow(int x, int y) const {
    Vector2 scale{window_.x > 0 ? drawable_.x / window_.x : 1.0f,
                  window_.y > 0 ? drawable_.y / window_.y : 1.0f};
    return FromDrawable(static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y);
}

Vector2 Input::FromNormalised(float x, float y) const {
    return FromDrawable(x * drawable_.x, y * drawable_.y);
}

bool Input::OnPicture(Vector2 point) const {
    return point.x >= 0 && point.y >= 0 && point.x <= screen_.x && point.y <= screen_.y;
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) HandleMouseButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Push({kMouseDevice, 0, TouchPhase::Moved, FromWindow(event.motion.x, event.motion.y)});
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            pendingScroll_ += Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID) break;
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        const Vector2 at = FromNormalised(f.x, f.y);
        // A finger that comes down on a bar beside the picture touches nothing; once down it is followed
        // wherever it goes.
        if (phase != TouchPhase::Began || OnPicture(at)) Push({f.touchId, f.fingerId, phase, at});
        break;
    }
    case SDL_KEYDOWN:
        HandleKey(event.key);
        break;
    case SDL_WINDOWEVENT:
        // Losing focus can swallow the lift of a finger; cancel rather than leave a finger down forever.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
        break;
    default:
        break;
    }
}

void Input::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    std::optional<MouseButton> button = ButtonOf(event.button);
    if (!button) return;
    ButtonState& state = pendingButtons_[Index(*button)];
    bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    state.held = pressed;
    (pressed ? state.down : state.up) = true;
    const Vector2 at = FromWindow(event.x, event.y);
    if (*button == MouseButton::Left && (!pressed || OnPicture(at)))
        Push({kMouseDevice, 0, pressed ? TouchPhase::Began : TouchPhase::Ended, at});
}

void Input::HandleKey(const SDL_KeyboardEvent& event) {
    // A held key repeats; a screen closes once per press. Alt+Esc is the window manager's.
    if (event.repeat || (event.keysym.mod & KMOD_ALT)) return;
    if (event.keysym.sym == SDLK_ESCAPE || event.keysym.sym == SDLK_AC_BACK) PushKey(Key::Back);
}

void Input::CancelAll() {
    std::vector<std::pair<int64_t, int64_t>> fingers;
    for (const Tracked& t : touches_)
        fingers.emplace_back(t.device, t.finger);
    for (const PointerEvent& e : queue_)
        if (e.phase == TouchPhase::Began) fingers.emplace_back(e.device, e.finger);
    std::sort(fingers.begin(), fingers.end());
    fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
    for (auto [device, finger] : fingers)
        Push({device, finger, TouchPhase::Canceled, pointer_});
    for (ButtonState& state : pendingButtons_)
        if (state.held) state = {false, state.down, true};
}

void Input::OnInput() {
    if (script_) script_->FeedDue(*this, Engine::Current().Now(), Engine::Current().FrameCount());

    std::erase_if(touches_, [](const Tracked& t) { return Lifted(t.touch.phase); });
    for (Tracked& t : touches_) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {0, 0};
    }
    // A finger that cannot take its next step this frame (it lifts in the frame it began, or comes back
    // in the frame it lifted) keeps that event and all its later ones for the next frame, in order, so
    // each phase is seen for one whole frame. Only held fingers wait, so the list of them stays short.
    std::vector<PointerEvent>& later = later_;
    later.clear();
    waiting_.clear();
    auto waits = [this](const PointerEvent& e) {
        return std::find(waiting_.begin(), waiting_.end(), std::pair(e.device, e.finger)) != waiting_.end();
    };
    refused_ = 0;
    for (const PointerEvent& event : queue_) {
        if (event.device == kMouseDevice) mouse_ = event.position;
        const bool waiting = waits(event);
        if (waiting || !Apply(event)) {
            if (!waiting) waiting_.emplace_back(event.device, event.finger);
            later.push_back(event);
        } else if (recording_) {
            Keep(event);
        }
    }
    if (refused_ > 0)
        log::Warning("Input: " + std::to_string(refused_) + " finger(s) came down while " +
                     std::to_string(kMaxFingers) + " were held; they are ignored until they lift");
    queue_.swap(later); // both keep their memory for the frames to come
    Publish();
    PublishKeys();
}

void Input::PublishKeys() {
    keysDown_.clear();
    if (!keyClaim_ || !keyClaim_()) keysDown_.swap(pendingKeys_);
    pendingKeys_.clear();
    if (recording_)
        for (Key key : keysDown_)
            recorded_.push_back(ScriptedTouch::KeyPress(Engine::Current().FrameCount(), key));
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::Publish() {
    open_.clear();
    claimed_.clear();
    bool mouseClaimed = false;
    for (const Tracked& t : touches_) {
        (t.claimed ? claimed_ : open_).push_back(t.touch);
        mouseClaimed |= t.claimed && t.device == kMouseDevice;
    }
    pointer_ = open_.empty() ? mouse_ : open_.front().position;
    buttons_ = pendingButtons_;
    // The left button is the mouse's finger: what the layer took must not click through as a button either.
    if (mouseClaimed) buttons_[Index(MouseButton::Left)] = {};
    scroll_ = pendingScroll_;
    pendingScroll_ = {0, 0};
    for (ButtonState& state : pendingButtons_)
        state.down = state.up = false;
}

void Input::Keep(const PointerEvent& event) {
    // Motions and lifts of fingers that never went down here changed nothing, so they are not kept.
    const Tracked* tracked = FindTracked(event.device, event.finger);
    if (!tracked) return;
    const Touch& touch = tracked->touch;
    recorded_.push_back({0, Engine::Current().FrameCount(), event.phase, touch.position, touch.fingerId});
}

bool Input::Apply(const PointerEvent& event) {
    Tracked* tracked = FindTracked(event.device, event.finger);
    if (event.phase == TouchPhase::Began && !tracked) {
        if (touches_.size() >= kMaxFingers) {
            ++refused_; // its motions and lift find no finger held, so they are ignored as well
            return true;
        }
        touches_.push_back({event.device,
                            event.finger,
                            {FreeFingerId(), event.position, {0, 0}, TouchPhase::Began},
                            claim_ && claim_(event.position)});
        return true;
    }
    if (!tracked) return true; // the motion or lift of a finger that never went down here: nothing to see
    Touch& touch = tracked->touch;
    if (Lifted(touch.phase)) return false;
    bool lifts = Lifted(event.phase);
    if (lifts && touch.phase == TouchPhase::Began) return false;
    if (event.phase != TouchPhase::Canceled) { // a cancel comes without a place: the finger stays put
        // A finger that has just come down has no previous frame to move from.
        if (touch.phase != TouchPhase::Began) touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
    }
    if (lifts)
        touch.phase = event.phase;
    else if (touch.phase != TouchPhase::Began)
        touch.phase = TouchPhase::Moved;
    return true;
}

Input::Tracked* Input::FindTracked(int64_t device, int64_t finger) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Tracked& t) { return t.device == device && t.finger == finger; });
    return it == touches_.end() ? nullptr : &*it;
}

int Input::FreeFingerId() const {
    static_assert(kMaxFingers <= 32, "the ids in use are one bit each of a 32-bit word");
    uint32_t used = 0;
    for (const Tracked& t : touches_)
        used |= 1u << t.touch.fingerId;
    return std::countr_one(used);
}

Touch Input::GetTouch(int i) const {
    if (i < 0 || i >= TouchCount()) {
        log::Error("Input::GetTouch(" + std::to_string(i) + ") with " + std::to_string(TouchCount()) +
                   " touches");
        return {};
    }
    return open_[static_cast<size_t>(i)];
}

} // namespace umbra
