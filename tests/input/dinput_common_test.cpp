/*
 * Checks joystick axis scaling, axis property requests, cooperative level rules and data formats
 * by calling the shared helpers directly, with no device created. Scaling, rejected requests and
 * cooperative levels run through tables of inputs and expected results. The property tests build a
 * request, pass its embedded header, and then inspect the axis array it was applied to. An
 * accepted request changes just the axes it addresses, and a rejected one has to leave the
 * defaults in place.
 */
#include <gtest/gtest.h>

#include "common/dinput_common.h"

namespace {

using oscommon::AxisProperties;
using oscommon::InputDeviceKind;

TEST(AxisScaling, RangeDeadZoneAndSaturation) {
    struct Case {
        AxisProperties axis;
        int32_t raw;
        LONG expected;
    };
    // Dead zone and saturation are in ten-thousandths of the half range, so 1000 is 10% and 10000
    // is full travel.
    const AxisProperties game{-1000, 1000, 1000, 10000};
    const AxisProperties defaults{};
    const AxisProperties saturated{-1000, 1000, 0, 9000};
    // With a 10% dead zone, raw 16384 gives (16384 - 3276.7) / (32767 - 3276.7), about 0.444,
    // hence 444 of 1000. A saturation of 9000 reaches the maximum at 29491. The default range has
    // its middle at 32767.5, and the centred stick reports 32768. In the last case dead zone and
    // saturation coincide, leaving no live travel, so even full deflection must give the centre.
    const Case cases[] = {
        {game, 0, 0},
        {game, 32767, 1000},
        {game, -32768, -1000},
        {game, 3276, 0},       // just inside a tenth of the half range
        {game, -3276, 0},
        {game, 16384, 444},    // the rest of the travel is stretched over the range
        {game, -16384, -444},
        {defaults, 0, 32768},
        {defaults, -32768, 0},
        {defaults, 32767, 65535},
        {saturated, 29491, 1000},
        {saturated, 14746, 500},
        {AxisProperties{-1000, 1000, 10000, 10000}, 32767, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oscommon::scaleAxis(c.raw, c.axis), c.expected)
            << c.raw << " in " << c.axis.min << ".." << c.axis.max << " dead " << c.axis.deadZone;
}

// The callee receives a pointer to the header alone, so the two sizes stored here are what tell it
// which structure surrounds that header.
DIPROPRANGE range(DWORD offset, DWORD how, LONG min, LONG max) {
    DIPROPRANGE p{};
    p.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), offset, how};
    p.lMin = min;
    p.lMax = max;
    return p;
}

DIPROPDWORD dword(DWORD offset, DWORD how, DWORD value) {
    DIPROPDWORD p{};
    p.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), offset, how};
    p.dwData = value;
    return p;
}

TEST(AxisProperties, SetByOffsetOrForTheWholeDevice) {
    AxisProperties axes[oscommon::JOYSTICK_AXIS_COUNT];
    // Axis offsets are four bytes apart, so offset 4 is index 1 and the second slider, at offset
    // 28, is index 7. The untouched maximum of axis 0 shows that a request by offset stays on its
    // own axis.
    auto r = range(DIJOFS_Y, DIPH_BYOFFSET, -5, 5);
    EXPECT_EQ(oscommon::setAxisProperty(axes, DIPROP_RANGE, &r.diph), DI_OK);
    EXPECT_EQ(axes[1].min, -5);
    EXPECT_EQ(axes[1].max, 5);
    EXPECT_EQ(axes[0].max, 65535);
    // A request for the whole device carries object 0 and reaches all the axes at once.
    auto d = dword(0, DIPH_DEVICE, 2500);
    EXPECT_EQ(oscommon::setAxisProperty(axes, DIPROP_DEADZONE, &d.diph), DI_OK);
    for (const auto& axis : axes) EXPECT_EQ(axis.deadZone, 2500u);
    auto s = dword(DIJOFS_SLIDER(1), DIPH_BYOFFSET, 8000);
    EXPECT_EQ(oscommon::setAxisProperty(axes, DIPROP_SATURATION, &s.diph), DI_OK);
    EXPECT_EQ(axes[7].saturation, 8000u);
}

TEST(AxisProperties, BadRequestsChangeNothing) {
    AxisProperties axes[oscommon::JOYSTICK_AXIS_COUNT];
    auto emptyRange = range(DIJOFS_X, DIPH_BYOFFSET, 10, 10);
    // Offset 2 falls inside the X axis, while the first POV at 32 lies just past the eight axes.
    auto badOffset = range(2, DIPH_BYOFFSET, -1, 1);
    auto pastAxes = range(DIJOFS_POV(0), DIPH_BYOFFSET, -1, 1);
    auto deviceWithObject = range(DIJOFS_Y, DIPH_DEVICE, -1, 1);
    auto tooDead = dword(DIJOFS_X, DIPH_BYOFFSET, 10001);
    // This structure is 20 bytes, but a range needs 24, so accepting it as a range would read past
    // its end.
    auto rangeAsDword = dword(DIJOFS_X, DIPH_BYOFFSET, 5);
    auto badHeader = range(DIJOFS_X, DIPH_BYOFFSET, -1, 1);
    badHeader.diph.dwHeaderSize = 12;
    struct Case {
        const GUID* property;
        const DIPROPHEADER* header;
        HRESULT expected;
    };
    const Case cases[] = {
        {DIPROP_RANGE, &emptyRange.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, &badOffset.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, &pastAxes.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, &deviceWithObject.diph, DIERR_INVALIDPARAM},
        {DIPROP_DEADZONE, &tooDead.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, &rangeAsDword.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, &badHeader.diph, DIERR_INVALIDPARAM},
        {DIPROP_RANGE, nullptr, DIERR_INVALIDPARAM},
        {MAKEDIPROP(99), &rangeAsDword.diph, DIERR_UNSUPPORTED},
    };
    // The cases share one array, so a change made by any of them would show up in the checks
    // below.
    for (const Case& c : cases) EXPECT_EQ(oscommon::setAxisProperty(axes, c.property, c.header), c.expected);
    for (const auto& axis : axes) {
        EXPECT_EQ(axis.min, 0);
        EXPECT_EQ(axis.max, 65535);
        EXPECT_EQ(axis.deadZone, 0u);
    }
}

TEST(CooperativeLevels, OneOfEachPairNoExclusiveBackgroundSystemDevicesAndAWindowInFront) {
    // An arbitrary non-null value; the cases need it only to differ from a null window.
    HWND window = reinterpret_cast<HWND>(uintptr_t{0x10010});
    struct Case {
        InputDeviceKind kind;
        HWND window;
        DWORD flags;
        HRESULT result;
    };
    // Exactly one flag of each pair is required: exclusive or nonexclusive, foreground or
    // background. Exclusive background access is refused for the keyboard and mouse but allowed
    // for a joystick. A null window is accepted with background access and gives E_HANDLE with
    // foreground access.
    const Case cases[] = {
        {InputDeviceKind::Keyboard, window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {InputDeviceKind::Mouse, window, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {InputDeviceKind::Mouse, window, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {InputDeviceKind::Keyboard, window, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {InputDeviceKind::Joystick, window, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {InputDeviceKind::Joystick, window, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND,
         DIERR_INVALIDPARAM},
        {InputDeviceKind::Joystick, window, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {InputDeviceKind::Joystick, window, DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NONEXCLUSIVE,
         DIERR_INVALIDPARAM},
        {InputDeviceKind::Keyboard, window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
        {InputDeviceKind::Keyboard, nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {InputDeviceKind::Keyboard, nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oscommon::checkCooperativeLevel(c.kind, c.window, c.flags), c.result) << c.flags;
}

TEST(StandardFormats, RecordSizesAndFormatsByKind) {
    // The keyboard record holds one byte for each of 256 scan codes.
    EXPECT_EQ(c_dfDIKeyboard.dwDataSize, 256u);
    EXPECT_EQ(c_dfDIMouse.dwDataSize, sizeof(DIMOUSESTATE));
    EXPECT_EQ(c_dfDIJoystick.dwDataSize, sizeof(DIJOYSTATE));
    EXPECT_EQ(oscommon::standardFormat(InputDeviceKind::Keyboard), &c_dfDIKeyboard);
    EXPECT_EQ(oscommon::standardFormat(InputDeviceKind::Mouse), &c_dfDIMouse);
    EXPECT_EQ(oscommon::standardFormat(InputDeviceKind::Joystick), &c_dfDIJoystick);
    // Every object of a format lies inside its record.
    for (const DIDATAFORMAT* format : {&c_dfDIKeyboard, &c_dfDIMouse, &c_dfDIJoystick})
        for (DWORD i = 0; i < format->dwNumObjs; ++i) EXPECT_LT(format->rgodf[i].dwOfs, format->dwDataSize);
    // These offsets are what the property requests use to address an axis.
    EXPECT_EQ(DIJOFS_X, 0u);
    EXPECT_EQ(DIJOFS_Y, 4u);
}

}  // namespace
