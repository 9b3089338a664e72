/*
 * Feeds hand-made SDL events through `MessageTranslator` and checks the Win32-style messages that
 * come out: message number, wParam flags and packed lParam. Helper functions build zeroed events
 * with just the fields a test needs, and `only` unwraps a result that must hold exactly one
 * message. A translator remembers which buttons are down between calls, so within a test the order
 * of events matters. Events without a counterpart must give an empty list.
 */
#include "WindowMessages.h"

#include <gtest/gtest.h>

namespace nuv::sdlhost {
namespace {

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.clicks = clicks;
    return event;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// An empty result is recorded as a failure and replaced by a default message, so the caller's next
// checks fail in the ordinary way instead of reading `front()` of an empty vector.
WindowMessage only(const std::vector<WindowMessage>& messages)
{
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? WindowMessage{} : messages.front();
}

TEST(WindowMessages, ButtonsCarryTheButtonsHeldAfterTheEventAndTheModifiers)
{
    MessageTranslator translator;
    WindowMessage down = only(translator.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), KMOD_LSHIFT));
    EXPECT_EQ(down.message, WM_LBUTTONDOWN);
    EXPECT_EQ(down.wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 20);

    // The motion event's own button state is left at zero, so the `MK_LBUTTON` expected below can
    // only come from the press translated before it.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -5;
    motion.motion.y = 7;
    WindowMessage move = only(translator.translate(motion, KMOD_RCTRL));
    EXPECT_EQ(move.message, WM_MOUSEMOVE);
    EXPECT_EQ(move.wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(GET_X_LPARAM(move.lParam), -5);  // captured mice leave the window: signed

    WindowMessage rightDown = only(translator.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), KMOD_NONE));
    EXPECT_EQ(rightDown.message, WM_RBUTTONDOWN);
    EXPECT_EQ(rightDown.wParam, MK_LBUTTON | MK_RBUTTON);

    WindowMessage up = only(translator.translate(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4), KMOD_NONE));
    EXPECT_EQ(up.message, WM_LBUTTONUP);
    // The released button is already missing from its own message: left and right were down, left
    // goes up, and just `MK_RBUTTON` remains.
    EXPECT_EQ(up.wParam, MK_RBUTTON);
    EXPECT_EQ(only(translator.translate(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), KMOD_NONE)).message,
              WM_RBUTTONUP);
    EXPECT_TRUE(translator.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), KMOD_NONE).empty());
}

TEST(WindowMessages, TheSecondPressOfEachPairIsADoubleClick)
{
    MessageTranslator translator;
    // SDL keeps counting quick presses, so odd counts must give a plain press and even ones a
    // double click: 1, 2, 3, 4 become down, double, down, double.
    const struct {
        Uint8 button, clicks;
        UINT expected;
    } cases[] = {
        {SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},  {SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN},  {SDL_BUTTON_LEFT, 4, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK}, {SDL_BUTTON_RIGHT, 1, WM_RBUTTONDOWN},
    };
    // One translator serves all rows, so each press is followed by its release to leave no button
    // held for the next row.
    for (const auto& c : cases) {
        EXPECT_EQ(only(translator.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, c.button, 0, 0, c.clicks), KMOD_NONE)).message,
                  c.expected)
            << "button " << int(c.button) << " clicks " << int(c.clicks);
        // A release after a double click is an ordinary release.
        EXPECT_EQ(only(translator.translate(buttonEvent(SDL_MOUSEBUTTONUP, c.button, 0, 0, c.clicks), KMOD_NONE)).message,
                  c.button == SDL_BUTTON_LEFT ? WM_LBUTTONUP : WM_RBUTTONUP);
    }
}

TEST(WindowMessages, PointsBeyondSixteenBitsSaturate)
{
    // Plain truncation to 16 bits would turn 40000 into -25536 and -40000 into 25536, putting the
    // point on the opposite side of the window.
    EXPECT_EQ(GET_X_LPARAM(pointParam(40000, -40000)), 32767);
    EXPECT_EQ(GET_Y_LPARAM(pointParam(40000, -40000)), -32768);
}

TEST(WindowMessages, KeysBecomeVirtualKeysWithThePlatformsKeyData)
{
    const struct {
        SDL_Keycode key;
        int vk;
    } table[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},         {SDLK_0, '0'},          {SDLK_9, '9'},
        {SDLK_F1, VK_F1},       {SDLK_F12, VK_F1 + 11}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_DELETE, VK_DELETE}, {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_LEFT, VK_LEFT},   {SDLK_UP, VK_UP},      {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME},   {SDLK_END, VK_END},    {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_RETURN, VK_RETURN}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_SPACE, VK_SPACE},
        {SDLK_CAPSLOCK, 0},
    };
    // A key without a mapping yields 0, as the Caps Lock row shows; the translator then sends
    // nothing for it, which the last check of this test covers.
    for (const auto& row : table)
        EXPECT_EQ(virtualKeyOf(row.key), row.vk) << SDL_GetKeyName(row.key);

    MessageTranslator translator;
    WindowMessage down = only(translator.translate(keyEvent(SDL_KEYDOWN, SDLK_LCTRL), KMOD_NONE));
    EXPECT_EQ(down.message, WM_KEYDOWN);
    EXPECT_EQ(down.wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(down.lParam, 1);
    // The low word is a repeat count of 1. Bit 30 says the key was already down, so it is set for
    // an auto-repeat and clear for the first press.
    EXPECT_EQ(only(translator.translate(keyEvent(SDL_KEYDOWN, SDLK_LCTRL, true), KMOD_NONE)).lParam, 1 | (1 << 30));
    WindowMessage up = only(translator.translate(keyEvent(SDL_KEYUP, SDLK_LCTRL), KMOD_NONE));
    EXPECT_EQ(up.message, WM_KEYUP);
    // A release sets bit 30 (was down) and bit 31 (going up). The shifts are made in `LPARAM`
    // because bit 31 is the sign bit of a 32-bit int.
    EXPECT_EQ(up.lParam, LPARAM{1} | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    EXPECT_TRUE(translator.translate(keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), KMOD_NONE).empty());
}

TEST(WindowMessages, ASizeChangeIsASizeMessage)
{
    MessageTranslator translator;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 640;
    event.window.data2 = 70000;  // more than 16 bits: the largest size a message carries
    WindowMessage size = only(translator.translate(event, KMOD_NONE));
    EXPECT_EQ(size.message, WM_SIZE);
    EXPECT_EQ(size.lParam & 0xFFFF, 640);
    // Cutting 70000 to its low 16 bits would report a height of 4464; the value is held at 65535
    // instead.
    EXPECT_EQ((size.lParam >> 16) & 0xFFFF, 0xFFFF);
    event.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_TRUE(translator.translate(event, KMOD_NONE).empty());
}

}  // namespace
}  // namespace nuv::sdlhost
