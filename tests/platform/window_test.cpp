/*
 * Checks how SDL input turns into the engine's input events, from small finger ids up to the queue
 * of a real window. Keys, text and window changes go straight into the translators and need no
 * display. Pointer input is pushed into SDL's queue and read back through Poll, and that test is
 * skipped where there is no display. Results are compared in order with a list of expected events,
 * so a missing, extra or swapped event fails.
 */
#include "engine/platform/window.h"

#include "engine/platform/pointer_ids.h"
#include "engine/platform/window_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(PointerIds, FingersGetSmallIdsThatAreReusedOnlyWhenFree) {
    PointerIds ids;
    // One id is larger than 32 bits and one is negative, so a finger id must be kept at its full
    // width and can't use -1 or any sign as a mark for a free place.
    const std::int64_t a = 9000000000LL, b = -7, c = 42;
    EXPECT_EQ(ids.Acquire(a), 1);
    EXPECT_EQ(ids.Acquire(b), 2);
    EXPECT_EQ(ids.Acquire(a), 1);  // a repeated down keeps its id
    EXPECT_EQ(ids.Release(a), 1);
    EXPECT_EQ(ids.Find(a), -1);
    EXPECT_EQ(ids.Release(a), -1);
    EXPECT_EQ(ids.Acquire(c), 1);  // the lowest free id, while b keeps 2
    EXPECT_EQ(ids.Find(b), 2);

    PointerIds full;
    for (int i = 0; i < PointerIds::kMaxFingers; ++i) EXPECT_EQ(full.Acquire(100 + i), i + 1);
    // With all places taken, a further finger gets -1 and is not remembered, so the Find after it
    // gives -1 too.
    EXPECT_EQ(full.Acquire(999), -1);
    EXPECT_EQ(full.Find(999), -1);
}

SDL_Event Key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = code;
    ev.key.repeat = repeat;
    return ev;
}

SDL_Event WindowChange(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

// The translators need no open window for keys, text and the window's life.
TEST(WindowEvents, EachKindBecomesItsInputEvents) {
    // A default state stands for having no window, which is why the resize at the end reports a
    // size of 0 by 0.
    WindowState none;
    Events out;
    KeyEvent(Key(SDL_KEYDOWN, SDLK_a), out);
    KeyEvent(Key(SDL_KEYDOWN, SDLK_a, 1), out);  // a repeat is not sent
    KeyEvent(Key(SDL_KEYUP, SDLK_ESCAPE), out);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
    TextEvent(text, out);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    WindowLifecycleEvent(quit, none, out);
    // These seven changes make six events. Close becomes Quit, focus lost and minimized both
    // become Focus with false, focus gained and restored become Focus with true, a size change
    // becomes Resize, and a move gives nothing.
    for (Uint8 what : {SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MOVED})
        WindowLifecycleEvent(WindowChange(what), none, out);

    struct Want {
        InputEventType type;
        std::string key;
        bool focused;
    };
    const Want want[] = {
        {InputEventType::KeyDown, "a", true},   {InputEventType::KeyUp, "escape", true},
        {InputEventType::Text, "\xC3\xA9t\xC3\xA9", true},
        {InputEventType::Quit, "", true},       {InputEventType::Quit, "", true},
        {InputEventType::Focus, "", false},     {InputEventType::Focus, "", false},
        {InputEventType::Focus, "", true},      {InputEventType::Focus, "", true},
        {InputEventType::Resize, "", true},
    };
    // Must stop the test on a mismatch, since the loop uses the index of out on want as well.
    ASSERT_EQ(out.size(), std::size(want));
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, want[i].type);
        EXPECT_EQ(out[i].key, want[i].key);
        EXPECT_EQ(out[i].focused, want[i].focused);
    }
    EXPECT_EQ(out[0].keyCode, 'a');
    EXPECT_EQ(out.back().size, glm::ivec2(0, 0));  // no window, no drawable
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    // SDL keeps motion and button events in different members of the union. A motion has no button
    // of its own but a mask of those held, so here the argument means the button held during the
    // move.
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.which = which;
        ev.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
    } else {
        ev.button.x = x;
        ev.button.y = y;
        ev.button.which = which;
        ev.button.button = button;
    }
    return ev;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = touch;
    ev.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

// Events pushed into a real window's queue come out in order, as drawable pixels with y up;
// SDL's copies of touch as mouse (and mouse as touch) and moves with no button held do not.
TEST(WindowPollTest, PointersArriveInOrderInDrawablePixelsWithYUp) {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    Window window;
    WindowDesc desc;
    desc.width = 200;
    desc.height = 400;
    desc.hidden = true;
    ASSERT_TRUE(window.Open(desc));
    window.Poll();  // whatever the window's own showing sent
    const glm::vec2 d = window.DrawableSize();
    ASSERT_GT(d.x, 0);
    // Mouse positions are in window units and results in drawable pixels. On a display with two
    // pixels per unit the drawable is 400 wide, the scale is 2 and x = 10 becomes 20.
    const float scale = d.x / 200.0f;
    SDL_Event pushed[] = {
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 30, SDL_BUTTON_LEFT),
        Mouse(SDL_MOUSEMOTION, 20, 40, SDL_BUTTON_LEFT),
        Mouse(SDL_MOUSEMOTION, 25, 45, 0),                             // no button held
        Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),            // not the left one
        Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),  // touch's copy
        Mouse(SDL_MOUSEBUTTONUP, 20, 40, SDL_BUTTON_LEFT),
        Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
        Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),      // mouse's copy
        Finger(SDL_FINGERMOTION, 88, 0.2f, 0.2f),                      // never went down
        Finger(SDL_FINGERUP, 77, 1.0f, 1.0f),
        Key(SDL_KEYDOWN, SDLK_SPACE),
    };
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on an error.
    for (SDL_Event& ev : pushed) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();

    struct Want {
        InputEventType type;
        int pointer;
        glm::vec2 at;
    };
    // Six of the eleven events come through. The mouse is pointer 0 and the first finger is 1.
    // With y turned up, a finger a quarter of the way down is at 0.75 of the height, and one at
    // the bottom edge is at 0.
    const Want want[] = {
        {InputEventType::PointerDown, 0, {10 * scale, d.y - 30 * scale}},
        {InputEventType::PointerMove, 0, {20 * scale, d.y - 40 * scale}},
        {InputEventType::PointerUp, 0, {20 * scale, d.y - 40 * scale}},
        {InputEventType::PointerDown, 1, {0.5f * d.x, 0.75f * d.y}},
        {InputEventType::PointerUp, 1, {d.x, 0}},
        {InputEventType::KeyDown, 0, {0, 0}},
    };
    // The window system may send focus and size events of its own at any moment, so they are left
    // out of the comparison.
    std::vector<InputEvent> got;
    for (const InputEvent& e : window.Poll())
        if (e.type != InputEventType::Focus && e.type != InputEventType::Resize) got.push_back(e);
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].pointerId, want[i].pointer);
        EXPECT_NEAR(got[i].position.x, want[i].at.x, 1e-3f);
        EXPECT_NEAR(got[i].position.y, want[i].at.y, 1e-3f);
    }
    EXPECT_EQ(got.back().key, "space");
    window.Close();
    EXPECT_TRUE(window.Poll().empty());  // a closed window has no events
}

TEST(WindowEvents, StickDeadZoneRescalesAndRejectsBadAxes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Beyond the dead zone the rest of the range is stretched to start at 0 and end at 1. One bad
    // axis centres both, so the good 0.5 beside a NaN is dropped too. Holding the dead zone at
    // 0.99 keeps the divisor, 1 minus the dead zone, above zero.
    struct Case {
        glm::vec2 raw;
        float deadZone;
        glm::vec2 want;
    } cases[] = {
        {{0.1f, 0.1f}, 0.2f, {0, 0}},       // inside the dead zone
        {{0.6f, 0}, 0.2f, {0.5f, 0}},       // (0.6 - 0.2) / 0.8
        {{0, -1}, 0.2f, {0, -1}},           // full deflection stays full
        {{3, 0}, 0.2f, {1, 0}},             // clamped to the axis range
        {{nan, 0.5f}, 0.2f, {0, 0}},        // a broken reading is centred
        {{0.5f, inf}, 0.2f, {0, 0}},
        {{0.5f, 0}, -1.0f, {0.5f, 0}},      // a negative dead zone is none
        {{0.98f, 0}, 5.0f, {0, 0}},         // a dead zone past 0.99 is held at 0.99
    };
    for (const Case& c : cases) {
        const glm::vec2 got = StickWithDeadZone(c.raw, c.deadZone);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

}  // namespace
}  // namespace engine
