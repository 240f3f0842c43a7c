// What both input backends share: the standard formats by device kind, the checks every
// device call makes before a backend does its own part, and the joystick axis scaling.
#pragma once

#include <initializer_list>

#include "os/dinput.h"

namespace oscommon {

enum class InputDeviceKind { Keyboard, Mouse, Joystick };

// The standard format a device of this kind accepts.
const DIDATAFORMAT* standardFormat(InputDeviceKind kind);

// Exactly one of exclusive/non-exclusive and one of foreground/background, else
// DIERR_INVALIDPARAM; exclusive background access to the system keyboard or mouse is
// DIERR_UNSUPPORTED; foreground access needs a window (E_HANDLE). Other bits are ignored.
HRESULT checkCooperativeLevel(InputDeviceKind kind, HWND window, DWORD flags);

// Range, dead zone and saturation of one absolute axis, with the platform's defaults.
struct AxisProperties {
    LONG min = 0;
    LONG max = 65535;
    DWORD deadZone = 0;
    DWORD saturation = 10000;
};

constexpr int JOYSTICK_AXIS_COUNT = 8;

// The axis (0 lX ... 5 lRz, 6 and 7 the sliders) at a DIJOYSTATE offset, or -1.
int axisIndexAtOffset(DWORD offset);

// Applies DIPROP_RANGE, DIPROP_DEADZONE or DIPROP_SATURATION to one axis (by offset) or to
// all of them (DIPH_DEVICE). Checks sizes and values as the platform does.
HRESULT setAxisProperty(AxisProperties (&axes)[JOYSTICK_AXIS_COUNT], const GUID* property,
                        const DIPROPHEADER* header);

// A physical reading in -32768 ... 32767 reported in the axis's range: inside the dead zone
// (ten-thousandths of the half range around the centre) it reads the centre; beyond the
// saturation it reads the end; in between the remaining travel is stretched over the range.
LONG scaleAxis(int32_t raw, const AxisProperties& axis);

// The state and the checks of one device that both backends keep alike: format,
// cooperative level, acquisition and the axis properties. Each method answers what the
// platform answers; on DI_OK the backend does its own part (for a read: fills the record).
class DeviceRules {
public:
    explicit DeviceRules(InputDeviceKind kind) : kind_(kind) {}

    HRESULT setDataFormat(const DIDATAFORMAT* format);
    HRESULT setCooperativeLevel(HWND window, DWORD flags);
    HRESULT setProperty(const GUID* property, const DIPROPHEADER* header);
    // `attached`: the device is still there; `inFront`: the cooperative window has the focus.
    HRESULT acquire(bool attached, bool inFront);
    HRESULT unacquire();
    // Before a read: a record of exactly the format's size, an acquired device.
    HRESULT checkRead(DWORD size, const void* data) const;
    // Then, with the backend's view brought up to date: a foreground device whose window
    // went to the back, or lost the focus at any time since it was acquired (even if the
    // focus is back), or a device that went away, is unacquired and answers DIERR_INPUTLOST.
    HRESULT keepAcquired(bool attached, bool inFront);
    // The backend saw the focus leave the cooperative window.
    void focusLeft() { focusLeft_ = true; }
    HRESULT checkInfo(const DIDEVICEINSTANCEA* info) const;
    HRESULT poll() const;

    InputDeviceKind kind() const { return kind_; }
    bool acquired() const { return acquired_; }
    const bool* acquiredFlag() const { return &acquired_; }
    bool foregroundOnly() const { return (cooperation_ & DISCL_FOREGROUND) != 0; }
    HWND window() const { return window_; }
    const AxisProperties& axis(int index) const { return axes_[index]; }

private:
    InputDeviceKind kind_;
    const DIDATAFORMAT* format_ = nullptr;
    DWORD cooperation_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    HWND window_ = nullptr;
    bool acquired_ = false;
    bool focusLeft_ = false;  // since the last acquisition
    AxisProperties axes_[JOYSTICK_AXIS_COUNT];
};

// The interface query every object of both backends answers: `self` when the asked interface
// is one the object implements (which counts a reference), E_NOINTERFACE otherwise.
template <class Interface>
HRESULT answerQuery(REFIID iid, void** object, Interface* self, ULONG& refs,
                    std::initializer_list<const GUID*> implemented) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const GUID* id : implemented) {
        if (iid == *id) {
            ++refs;
            *object = self;
            return DI_OK;
        }
    }
    return E_NOINTERFACE;
}

// Fills a device record for one attached joystick: a zeroed record of the right size, the
// joystick type with its subtype in bits 8..15, and the name for both name fields.
void describeJoystick(DIDEVICEINSTANCEA* info, const GUID& instance, const GUID& product,
                      DWORD subtype, const char* name);

// Fills a device record for the system keyboard or mouse.
void describeSystemDevice(InputDeviceKind kind, DIDEVICEINSTANCEA* info);

}  // namespace oscommon
