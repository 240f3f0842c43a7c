// The DirectInput 7 services the game calls, declared in the platform's own vocabulary:
// the object and device interfaces, the standard data formats and state records, the
// properties, flags, result codes and keyboard scan codes. Only what the game uses is here.
#pragma once

#include "os/win32.h"

#if defined(_WIN32) && !defined(KINESIS_STAND_IN_PLATFORM)

// On Windows the system's DirectInput, held to the version-7 interface set.
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>

#else

#include <cstddef>
#include <cstdint>

using ULONG = uint32_t;

// A 16-byte identifier with fixed-width fields, so its size is the same on every platform.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    // Compares all fields, so two separate copies of an identity are equal whatever their
    // addresses.
    friend bool operator==(const GUID&, const GUID&) = default;
};
using REFGUID = const GUID&;
using REFIID = const GUID&;

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

// Result codes. DirectInput reuses the common HRESULTs where one fits.
constexpr HRESULT DI_OK = S_OK;
// This and DI_POLLEDDEVICE are positive and therefore successes. Testing for equality with DI_OK
// would take them for failures; test the sign instead.
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DI_POLLEDDEVICE = 2;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = E_ACCESSDENIED;
// Failures have the top bit set, so the cast makes them negative. In the 0x8007 codes the low 16
// bits are a Win32 error number, here 0x1E.
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481u);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DIERR_GENERIC = E_FAIL;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001u;
// A cooperative level combines one of exclusive or nonexclusive with one of foreground or
// background.
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002u;
constexpr DWORD DISCL_FOREGROUND = 0x00000004u;
constexpr DWORD DISCL_BACKGROUND = 0x00000008u;
// An extra flag added to such a pair; it turns off the Windows logo key.
constexpr DWORD DISCL_NOWINKEY = 0x00000010u;

// Device types (low byte) and joystick subtypes (second byte) of dwDevType.
constexpr DWORD DIDEVTYPE_DEVICE = 1;
constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
// Subtype numbers overlap the type numbers above, so they mean something only after the low byte
// has been found to be a joystick.
constexpr DWORD DIDEVTYPEJOYSTICK_UNKNOWN = 1;
constexpr DWORD DIDEVTYPEJOYSTICK_TRADITIONAL = 2;
constexpr DWORD DIDEVTYPEJOYSTICK_FLIGHTSTICK = 3;
constexpr DWORD DIDEVTYPEJOYSTICK_GAMEPAD = 4;
// The cast keeps the low byte: 0x0404 gives type 4, a joystick.
#define GET_DIDEVICE_TYPE(dwDevType) static_cast<BYTE>(dwDevType)
// Shifts the second byte down before the cut: 0x0404 gives subtype 4, a gamepad.
#define GET_DIDEVICE_SUBTYPE(dwDevType) static_cast<BYTE>((dwDevType) >> 8)

// Enumeration.
constexpr DWORD DIEDFL_ALLDEVICES = 0x00000000u;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001u;
// Returned by the enumeration callback to end the search early, for example once a wanted device
// is found.
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Data formats: which objects of a device land where in the state record.
struct DIOBJECTDATAFORMAT {
    // Kind of object wanted; null accepts any kind.
    const GUID* pguid;
    // Byte offset in the state record where this object's value is written.
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};

// Describes a whole state record; SetDataFormat takes it to learn how GetDeviceState should lay
// out its data.
struct DIDATAFORMAT {
    DWORD dwSize;
    // Size of one rgodf element, which differs between 32-bit and 64-bit builds because of its
    // pointer.
    DWORD dwObjSize;
    DWORD dwFlags;
    // Size of the state record in bytes; the size passed to GetDeviceState has to match it.
    DWORD dwDataSize;
    DWORD dwNumObjs;
    // Points to dwNumObjs elements, which the format does not own.
    const DIOBJECTDATAFORMAT* rgodf;
};

constexpr DWORD DIDF_ABSAXIS = 0x00000001u;
// Relative axes report movement since the last reading, absolute ones a position. A format uses
// one or the other.
constexpr DWORD DIDF_RELAXIS = 0x00000002u;

extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIJoystick;

// State records of the standard formats. A button or key is down when bit 7 of its byte is set.
struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
};

// Layout: six axes take bytes 0 to 23, the sliders 24 to 31, the POV hats 32 to 47 and the buttons
// 48 to 79.
struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    // Each hat gives its direction in hundredths of a degree clockwise from north, so 9000 is
    // right. A centred hat has 0xFFFF in its low word.
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};

// These offsets serve as object names too: with DIPH_BYOFFSET, a property header's dwObj holds one
// of them.
constexpr DWORD DIJOFS_X = offsetof(DIJOYSTATE, lX);
constexpr DWORD DIJOFS_Y = offsetof(DIJOYSTATE, lY);
constexpr DWORD DIJOFS_Z = offsetof(DIJOYSTATE, lZ);
constexpr DWORD DIJOFS_RX = offsetof(DIJOYSTATE, lRx);
constexpr DWORD DIJOFS_RY = offsetof(DIJOYSTATE, lRy);
constexpr DWORD DIJOFS_RZ = offsetof(DIJOYSTATE, lRz);
// Slider 1 is at 24 + 4 = 28. The index is not checked against the array size.
#define DIJOFS_SLIDER(n) static_cast<DWORD>(offsetof(DIJOYSTATE, rglSlider) + (n) * sizeof(LONG))
// Hat 1 is at 32 + 4 = 36.
#define DIJOFS_POV(n) static_cast<DWORD>(offsetof(DIJOYSTATE, rgdwPOV) + (n) * sizeof(DWORD))
// Buttons take one byte each, so button 3 is at 48 + 3 = 51.
#define DIJOFS_BUTTON(n) static_cast<DWORD>(offsetof(DIJOYSTATE, rgbButtons) + (n))

constexpr DWORD DIMOFS_X = offsetof(DIMOUSESTATE, lX);
constexpr DWORD DIMOFS_Y = offsetof(DIMOUSESTATE, lY);
constexpr DWORD DIMOFS_Z = offsetof(DIMOUSESTATE, lZ);
// The buttons follow three 4-byte axes, so button 1 is at 12 + 1 = 13.
#define DIMOFS_BUTTON(n) static_cast<DWORD>(offsetof(DIMOUSESTATE, rgbButtons) + (n))

// The caller sets dwSize before GetDeviceInfo fills in the rest.
struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[260];
    CHAR tszProductName[260];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

// Properties. A property is named by a small integer carried in a GUID pointer.
struct DIPROPHEADER {
    // Size of the whole property record, such as 24 for DIPROPRANGE, while dwHeaderSize is the 16
    // of this header alone.
    DWORD dwSize;
    DWORD dwHeaderSize;
    // Read according to dwHow: 0 for DIPH_DEVICE, an offset such as DIJOFS_X for DIPH_BYOFFSET.
    DWORD dwObj;
    DWORD dwHow;
};

// The header comes first because SetProperty takes a pointer to it and reaches the values behind
// it.
struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

// The result is a number in pointer form, not an address. Compare the pointer itself; reading a
// GUID through it would touch invalid memory.
#define MAKEDIPROP(prop) (reinterpret_cast<const GUID*>(static_cast<uintptr_t>(prop)))
#define DIPROP_RANGE MAKEDIPROP(4)
// Dead zone and saturation are given in ten-thousandths of the axis range, so 1000 means 10
// percent.
#define DIPROP_DEADZONE MAKEDIPROP(5)
#define DIPROP_SATURATION MAKEDIPROP(6)

constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
// The ends of the LONG range stand for an axis without limits.
constexpr LONG DIPROPRANGE_NOMIN = static_cast<LONG>(0x80000000u);
constexpr LONG DIPROPRANGE_NOMAX = 0x7FFFFFFF;

// Device and interface identities.
extern const GUID GUID_SysMouse;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_Joystick;
extern const GUID IID_IUnknown;
extern const GUID IID_IDirectInputA;
extern const GUID IID_IDirectInputDeviceA;
extern const GUID IID_IDirectInputDevice2A;

// Interfaces. Objects are reference counted; Release frees the object at zero.
struct IDirectInputDeviceA {
    // On success the caller receives a reference of its own and must Release it.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Must be set before Acquire, and cannot be changed while the device is acquired.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Works only on an acquired device. After losing the input the caller has to Acquire again
    // before reading.
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) = 0;

protected:
    // Protected and not virtual, so deleting through an interface pointer does not compile;
    // Release is the only way to let go.
    ~IDirectInputDeviceA() = default;
};

struct IDirectInputDevice2A : IDirectInputDeviceA {
    // Needed before GetDeviceState on devices that do not report changes by themselves, as many
    // joysticks do not; harmless on others.
    virtual HRESULT Poll() = 0;

protected:
    ~IDirectInputDevice2A() = default;
};

using LPDIENUMDEVICESCALLBACKA = BOOL(CALLBACK*)(const DIDEVICEINSTANCEA* instance, void* context);

struct IDirectInputA {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Hands out the base interface. A caller that needs Poll asks that object for
    // IID_IDirectInputDevice2A through QueryInterface.
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** device, void* outer) = 0;
    virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* context,
                                DWORD flags) = 0;

protected:
    ~IDirectInputA() = default;
};

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInputA** directInput,
                           void* outer);

// Keyboard scan codes (the PC set), the byte index in the 256-byte keyboard state.
constexpr BYTE DIK_ESCAPE = 0x01;
constexpr BYTE DIK_1 = 0x02;
constexpr BYTE DIK_2 = 0x03;
constexpr BYTE DIK_3 = 0x04;
constexpr BYTE DIK_4 = 0x05;
constexpr BYTE DIK_5 = 0x06;
constexpr BYTE DIK_6 = 0x07;
constexpr BYTE DIK_7 = 0x08;
constexpr BYTE DIK_8 = 0x09;
constexpr BYTE DIK_9 = 0x0A;
// Zero follows 9, as on the keyboard's top row, so a digit's code is not DIK_0 plus the digit.
constexpr BYTE DIK_0 = 0x0B;
constexpr BYTE DIK_MINUS = 0x0C;
constexpr BYTE DIK_EQUALS = 0x0D;
constexpr BYTE DIK_BACK = 0x0E;
constexpr BYTE DIK_TAB = 0x0F;
// Letter codes follow the keyboard rows, not the alphabet, so no arithmetic from a character
// works.
constexpr BYTE DIK_Q = 0x10;
constexpr BYTE DIK_W = 0x11;
constexpr BYTE DIK_E = 0x12;
constexpr BYTE DIK_R = 0x13;
constexpr BYTE DIK_T = 0x14;
constexpr BYTE DIK_Y = 0x15;
constexpr BYTE DIK_U = 0x16;
constexpr BYTE DIK_I = 0x17;
constexpr BYTE DIK_O = 0x18;
constexpr BYTE DIK_P = 0x19;
constexpr BYTE DIK_LBRACKET = 0x1A;
constexpr BYTE DIK_RBRACKET = 0x1B;
constexpr BYTE DIK_RETURN = 0x1C;
constexpr BYTE DIK_LCONTROL = 0x1D;
constexpr BYTE DIK_A = 0x1E;
constexpr BYTE DIK_S = 0x1F;
constexpr BYTE DIK_D = 0x20;
constexpr BYTE DIK_F = 0x21;
constexpr BYTE DIK_G = 0x22;
constexpr BYTE DIK_H = 0x23;
constexpr BYTE DIK_J = 0x24;
constexpr BYTE DIK_K = 0x25;
constexpr BYTE DIK_L = 0x26;
constexpr BYTE DIK_SEMICOLON = 0x27;
constexpr BYTE DIK_APOSTROPHE = 0x28;
constexpr BYTE DIK_GRAVE = 0x29;
constexpr BYTE DIK_LSHIFT = 0x2A;
constexpr BYTE DIK_BACKSLASH = 0x2B;
constexpr BYTE DIK_Z = 0x2C;
constexpr BYTE DIK_X = 0x2D;
constexpr BYTE DIK_C = 0x2E;
constexpr BYTE DIK_V = 0x2F;
constexpr BYTE DIK_B = 0x30;
constexpr BYTE DIK_N = 0x31;
constexpr BYTE DIK_M = 0x32;
constexpr BYTE DIK_COMMA = 0x33;
constexpr BYTE DIK_PERIOD = 0x34;
constexpr BYTE DIK_SLASH = 0x35;
constexpr BYTE DIK_RSHIFT = 0x36;
constexpr BYTE DIK_MULTIPLY = 0x37;
constexpr BYTE DIK_LMENU = 0x38;
constexpr BYTE DIK_SPACE = 0x39;
constexpr BYTE DIK_CAPITAL = 0x3A;
constexpr BYTE DIK_F1 = 0x3B;
constexpr BYTE DIK_F2 = 0x3C;
constexpr BYTE DIK_F3 = 0x3D;
constexpr BYTE DIK_F4 = 0x3E;
constexpr BYTE DIK_F5 = 0x3F;
constexpr BYTE DIK_F6 = 0x40;
constexpr BYTE DIK_F7 = 0x41;
constexpr BYTE DIK_F8 = 0x42;
constexpr BYTE DIK_F9 = 0x43;
constexpr BYTE DIK_F10 = 0x44;
constexpr BYTE DIK_NUMLOCK = 0x45;
constexpr BYTE DIK_SCROLL = 0x46;
// The keypad runs by rows from the top, 7 8 9 first, with minus and plus in between.
constexpr BYTE DIK_NUMPAD7 = 0x47;
constexpr BYTE DIK_NUMPAD8 = 0x48;
constexpr BYTE DIK_NUMPAD9 = 0x49;
constexpr BYTE DIK_SUBTRACT = 0x4A;
constexpr BYTE DIK_NUMPAD4 = 0x4B;
constexpr BYTE DIK_NUMPAD5 = 0x4C;
constexpr BYTE DIK_NUMPAD6 = 0x4D;
constexpr BYTE DIK_ADD = 0x4E;
constexpr BYTE DIK_NUMPAD1 = 0x4F;
constexpr BYTE DIK_NUMPAD2 = 0x50;
constexpr BYTE DIK_NUMPAD3 = 0x51;
constexpr BYTE DIK_NUMPAD0 = 0x52;
constexpr BYTE DIK_DECIMAL = 0x53;
constexpr BYTE DIK_OEM_102 = 0x56;
// Not next to F10 (0x44), so a loop over the function keys cannot simply count up from DIK_F1.
constexpr BYTE DIK_F11 = 0x57;
constexpr BYTE DIK_F12 = 0x58;
constexpr BYTE DIK_F13 = 0x64;
constexpr BYTE DIK_F14 = 0x65;
constexpr BYTE DIK_F15 = 0x66;
constexpr BYTE DIK_KANA = 0x70;
constexpr BYTE DIK_ABNT_C1 = 0x73;
constexpr BYTE DIK_CONVERT = 0x79;
constexpr BYTE DIK_NOCONVERT = 0x7B;
constexpr BYTE DIK_YEN = 0x7D;
constexpr BYTE DIK_ABNT_C2 = 0x7E;
constexpr BYTE DIK_NUMPADEQUALS = 0x8D;
constexpr BYTE DIK_CIRCUMFLEX = 0x90;
constexpr BYTE DIK_AT = 0x91;
constexpr BYTE DIK_COLON = 0x92;
constexpr BYTE DIK_UNDERLINE = 0x93;
constexpr BYTE DIK_KANJI = 0x94;
constexpr BYTE DIK_STOP = 0x95;
constexpr BYTE DIK_AX = 0x96;
constexpr BYTE DIK_UNLABELED = 0x97;
// Extended keys are the base scan code plus 0x80: Enter 0x1C becomes 0x9C here, and left Control
// 0x1D becomes right Control 0x9D.
constexpr BYTE DIK_NUMPADENTER = 0x9C;
constexpr BYTE DIK_RCONTROL = 0x9D;
constexpr BYTE DIK_MUTE = 0xA0;
constexpr BYTE DIK_VOLUMEDOWN = 0xAE;
constexpr BYTE DIK_VOLUMEUP = 0xB0;
constexpr BYTE DIK_NUMPADCOMMA = 0xB3;
constexpr BYTE DIK_DIVIDE = 0xB5;
constexpr BYTE DIK_SYSRQ = 0xB7;
constexpr BYTE DIK_RMENU = 0xB8;
constexpr BYTE DIK_PAUSE = 0xC5;
// The same rule makes the navigation keys out of the keypad: keypad 7 is 0x47, Home is 0xC7.
constexpr BYTE DIK_HOME = 0xC7;
constexpr BYTE DIK_UP = 0xC8;
constexpr BYTE DIK_PRIOR = 0xC9;
constexpr BYTE DIK_LEFT = 0xCB;
constexpr BYTE DIK_RIGHT = 0xCD;
constexpr BYTE DIK_END = 0xCF;
constexpr BYTE DIK_DOWN = 0xD0;
constexpr BYTE DIK_NEXT = 0xD1;
constexpr BYTE DIK_INSERT = 0xD2;
constexpr BYTE DIK_DELETE = 0xD3;
constexpr BYTE DIK_LWIN = 0xDB;
constexpr BYTE DIK_RWIN = 0xDC;
constexpr BYTE DIK_APPS = 0xDD;
constexpr BYTE DIK_POWER = 0xDE;
constexpr BYTE DIK_SLEEP = 0xDF;

#endif

// Record sizes the game and the devices exchange, the same on both sides.
static_assert(sizeof(DIMOUSESTATE) == 16);
static_assert(sizeof(DIJOYSTATE) == 80);
// 4 + 16 + 16 + 4 + 260 + 260 + 16 + 2 + 2 = 580, with no padding.
static_assert(sizeof(DIDEVICEINSTANCEA) == 580);
static_assert(sizeof(DIPROPHEADER) == 16);
static_assert(sizeof(DIPROPRANGE) == 24);
static_assert(sizeof(DIPROPDWORD) == 20);
// With 8-byte pointers, 8 + 12 = 20 is padded to 24; with 4-byte pointers it is 4 + 12 = 16.
static_assert(sizeof(DIOBJECTDATAFORMAT) == (sizeof(void*) == 8 ? 24 : 16));
// Five DWORDs take 20 bytes. In 64-bit builds 4 bytes of padding align the pointer, giving 24 + 8
// = 32.
static_assert(sizeof(DIDATAFORMAT) == (sizeof(void*) == 8 ? 32 : 24));
