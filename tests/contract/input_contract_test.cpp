// DirectInput 7: the object and its devices, data formats, cooperative levels, properties,
// acquisition and the foreground rule, and the sizes of the state reads.
#include <cstring>

#include "contract/contract.h"
#include "os/dinput.h"

namespace contract {
namespace {

// Each level takes one flag from the exclusive pair and one from the foreground pair; leaving a
// pair out is refused, as the cooperative level case shows.
constexpr DWORD FOREGROUND_SHARED = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
constexpr DWORD BACKGROUND_SHARED = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;

// Every case gets a fresh DirectInput object. The fixture keeps one reference to each device made
// through device() and gives it back in TearDown, so a case must release only references it took
// itself, such as those from QueryInterface.
class Input : public Contract {
protected:
    void SetUp() override {
        Contract::SetUp();
        ASSERT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, &di_, nullptr),
                  DI_OK);
        ASSERT_NE(di_, nullptr);
    }
    // Devices are released first, then the object, whose count must reach 0; a higher count means
    // something still holds it. The base comes last because it destroys the windows the devices
    // were tied to.
    void TearDown() override {
        for (IDirectInputDeviceA* d : devices_) d->Release();
        if (di_) {
            EXPECT_EQ(di_->Release(), 0u);
        }
        Contract::TearDown();
    }
    // A failed creation is recorded but does not stop the case, so callers have to check for null
    // before using the result.
    IDirectInputDeviceA* device(REFGUID guid) {
        IDirectInputDeviceA* d = nullptr;
        EXPECT_EQ(di_->CreateDevice(guid, &d, nullptr), DI_OK);
        if (d) devices_.push_back(d);
        return d;
    }
    // A device of the game's kind, set up as the game sets it up, on the game's window.
    IDirectInputDeviceA* gameDevice(REFGUID guid, const DIDATAFORMAT* format, HWND window) {
        IDirectInputDeviceA* d = device(guid);
        if (!d) return nullptr;
        EXPECT_EQ(d->SetDataFormat(format), DI_OK);
        EXPECT_EQ(d->SetCooperativeLevel(window, FOREGROUND_SHARED), DI_OK);
        return d;
    }

    IDirectInputA* di_ = nullptr;
    std::vector<IDirectInputDeviceA*> devices_;
};

TEST_F(Input, VersionsNewerThanSevenAreRefused) {
    // The pointer starts as a non-null marker that must not be followed. Finding null afterwards
    // proves that the refused call cleared it.
    IDirectInputA* other = reinterpret_cast<IDirectInputA*>(1);
    EXPECT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), 0x0800, &other, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(other, nullptr);
}

TEST_F(Input, SystemDevicesAreMadeAndAnUnknownOneIsNot) {
    IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(device(GUID_SysMouse), nullptr);
    IDirectInputDeviceA* unknown = reinterpret_cast<IDirectInputDeviceA*>(1);
    // A made-up identifier that matches none of the system devices.
    const GUID nothing = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(di_->CreateDevice(nothing, &unknown, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(unknown, nullptr);

    void* second = nullptr;
    ASSERT_EQ(keyboard->QueryInterface(IID_IDirectInputDevice2A, &second), DI_OK);
    ASSERT_NE(second, nullptr);
    // QueryInterface added a reference, so releasing it must leave 1, the one the fixture holds.
    EXPECT_EQ(static_cast<IDirectInputDevice2A*>(second)->Release(), 1u);

    DIDEVICEINSTANCEA info{};
    EXPECT_EQ(keyboard->GetDeviceInfo(nullptr), E_POINTER);
    EXPECT_EQ(keyboard->GetDeviceInfo(&info), DIERR_INVALIDPARAM) << "no record size";
    // The caller states the record's size before the call; the zeroed record above was refused for
    // lacking it.
    info.dwSize = sizeof info;
    ASSERT_EQ(keyboard->GetDeviceInfo(&info), DI_OK);
    EXPECT_EQ(GET_DIDEVICE_TYPE(info.dwDevType), DIDEVTYPE_KEYBOARD);
    EXPECT_TRUE(info.guidInstance == GUID_SysKeyboard);
}

// What one enumeration gathered, filled in by listDevice through the context pointer.
struct Listed {
    int count = 0;
    bool sawKeyboard = false;
    DWORD types = 0;
};

BOOL CALLBACK listDevice(const DIDEVICEINSTANCEA* instance, void* context) {
    auto* listed = static_cast<Listed*>(context);
    ++listed->count;
    // Each type sets a bit of its own, so a keyboard, type 3, sets 1 << 3 = 8. Several keyboards
    // still give 8, while a device of another type would add a second bit.
    listed->types |= 1u << GET_DIDEVICE_TYPE(instance->dwDevType);
    if (instance->guidInstance == GUID_SysKeyboard) listed->sawKeyboard = true;
    return DIENUM_CONTINUE;
}

TEST_F(Input, EnumerationListsDevicesOfTheAskedType) {
    Listed keyboards;
    ASSERT_EQ(di_->EnumDevices(DIDEVTYPE_KEYBOARD, listDevice, &keyboards, DIEDFL_ATTACHEDONLY),
              DI_OK);
    EXPECT_TRUE(keyboards.sawKeyboard);
    // Equality, not a bit test, so a listing that also let in a mouse would fail.
    EXPECT_EQ(keyboards.types, 1u << DIDEVTYPE_KEYBOARD);
    Listed joysticks;
    ASSERT_EQ(di_->EnumDevices(DIDEVTYPE_JOYSTICK, listDevice, &joysticks, DIEDFL_ATTACHEDONLY),
              DI_OK);
    // A machine without a joystick passes with no bits set; what must not appear is a device of
    // another type.
    EXPECT_TRUE(joysticks.types == 0 || joysticks.types == 1u << DIDEVTYPE_JOYSTICK);
}

TEST_F(Input, EachDeviceTakesItsOwnStandardFormat) {
    IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard);
    IDirectInputDeviceA* mouse = device(GUID_SysMouse);
    ASSERT_TRUE(keyboard && mouse);
    EXPECT_EQ(keyboard->SetDataFormat(nullptr), E_POINTER);
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM) << "a keyboard has no axes";
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
}

// The table shows three rules: one flag from each pair, a window whenever the access is
// foreground, and no exclusive access in the background. A null window passes with background
// access because there is then nothing to compare with the window in front.
TEST_F(Input, CooperativeLevelsNeedOneOfEachPairAndAWindowInFront) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard);
    IDirectInputDeviceA* mouse = device(GUID_SysMouse);
    ASSERT_TRUE(keyboard && mouse);
    struct Case {
        IDirectInputDeviceA* device;
        HWND window;
        DWORD flags;
        HRESULT result;
    } cases[] = {
        {keyboard, w, FOREGROUND_SHARED, DI_OK},
        {keyboard, w, BACKGROUND_SHARED, DI_OK},
        {keyboard, nullptr, BACKGROUND_SHARED, DI_OK},
        {keyboard, nullptr, FOREGROUND_SHARED, E_HANDLE},
        {keyboard, w, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {keyboard, w, DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {keyboard, w, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {keyboard, w, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {mouse, w, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {mouse, w, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
    };
    // Neither device is acquired here, so a level can be set again on the same one row after row.
    // A failing row prints its flags as a number, for example 6 for shared foreground access and 9
    // for exclusive background access.
    for (const Case& c : cases)
        EXPECT_EQ(c.device->SetCooperativeLevel(c.window, c.flags), c.result)
            << (c.device == mouse ? "mouse " : "keyboard ") << c.flags << (c.window ? "" : " without window");
}

TEST_F(Input, AcquisitionNeedsAFormatAndAnswersRepeatsWithNoEffect) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // The window must be in front before a foreground device can be acquired, or the results below
    // would be about the focus and not the format.
    ASSERT_TRUE(windowToFront(w));
    IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->SetCooperativeLevel(w, FOREGROUND_SHARED), DI_OK);
    // The cooperative level is already set, so the missing format is the one reason left for
    // refusal.
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    // DI_NOEFFECT counts as success, so SUCCEEDED could not tell it from DI_OK; the exact code is
    // compared.
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    // The format is fixed while the device is acquired, even when the same one is given again.
    // Changing it means calling Unacquire first.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
}

// A read must ask for the exact size of the format. The keyboard has 256 bytes, one per key, so
// 255 and 257 both fail. DIMOUSESTATE is three 4-byte axes and four button bytes, 3 * 4 + 4 = 16,
// so 12 and 20 fail on either side of it.
TEST_F(Input, StateReadsTakeExactlyTheFormatsSize) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(windowToFront(w));
    IDirectInputDeviceA* keyboard = gameDevice(GUID_SysKeyboard, &c_dfDIKeyboard, w);
    IDirectInputDeviceA* mouse = gameDevice(GUID_SysMouse, &c_dfDIMouse, w);
    ASSERT_TRUE(keyboard && mouse);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    struct Case {
        IDirectInputDeviceA* device;
        DWORD size;
        HRESULT result;
    } cases[] = {
        {keyboard, 256, DI_OK}, {keyboard, 255, DIERR_INVALIDPARAM},
        {keyboard, 257, DIERR_INVALIDPARAM}, {mouse, sizeof(DIMOUSESTATE), DI_OK},
        {mouse, 20, DIERR_INVALIDPARAM}, {mouse, 12, DIERR_INVALIDPARAM},
    };
    // The buffer is larger than the biggest size asked for, 257, so even a read accepted by
    // mistake stays inside it.
    BYTE buffer[512];
    EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    for (const Case& c : cases)
        EXPECT_EQ(c.device->GetDeviceState(c.size, buffer), c.result) << "size " << c.size;
    // With nothing moved since it was acquired, the mouse reports no motion.
    DIMOUSESTATE state;
    // The record is filled with a non-zero pattern, so the zeros expected below must have been
    // written by the read.
    std::memset(&state, 0x55, sizeof state);
    // The axes are relative, counting motion since the previous read, and the table above already
    // made one good read of the mouse.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
}

TEST_F(Input, ForegroundDevicesStopWhileAnotherWindowIsInFront) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(windowToFront(w));
    IDirectInputDeviceA* keyboard = gameDevice(GUID_SysKeyboard, &c_dfDIKeyboard, w);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);

    // The device is still acquired at this point; the loss has to come from the change of focus
    // alone, with no call to Unacquire.
    ASSERT_TRUE(otherWindowToFront());
    // Windows reports the loss once; Wine unacquires at once and says so.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys),
              runsUnderWine() ? DIERR_NOTACQUIRED : DIERR_INPUTLOST);
    // The first read used up the report of the loss, so from here on the device simply counts as
    // not acquired.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    // While its window is behind, a foreground device cannot be taken back; the front has to be
    // returned first, as the next step does.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    ASSERT_TRUE(windowToFront(w));
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

// Nothing done while away carries over: a foreground device whose window lost the focus is
// lost even when the focus is back before the next read, and is acquired again as usual.
TEST_F(Input, ForegroundDevicesAreLostWhenTheFocusLeftBetweenTwoReads) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(windowToFront(w));
    IDirectInputDeviceA* keyboard = gameDevice(GUID_SysKeyboard, &c_dfDIKeyboard, w);
    // This is a second device object on the same keyboard. It is set up by hand because gameDevice
    // would give it foreground access, and it shows that a loss belongs to the access level and
    // not to the keyboard.
    IDirectInputDeviceA* background = device(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(background->SetCooperativeLevel(w, BACKGROUND_SHARED), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(background->Acquire(), DI_OK);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);

    // No read is made between the two switches. When the next read comes the right window is in
    // front again, so comparing windows at that moment would miss the loss; it has to be
    // remembered from when the focus left.
    ASSERT_TRUE(otherWindowToFront());
    ASSERT_TRUE(windowToFront(w));
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys),
              runsUnderWine() ? DIERR_NOTACQUIRED : DIERR_INPUTLOST);
    // The loss is reported once, and having the focus back does not acquire the device again by
    // itself.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    // Wine unacquires every device of the process when the focus goes, background ones too.
    EXPECT_EQ(background->GetDeviceState(sizeof keys, keys),
              runsUnderWine() ? DIERR_NOTACQUIRED : DI_OK)
        << "background access stays";

    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK) << "the old loss is forgotten";
}

TEST_F(Input, BackgroundDevicesReadWhateverIsInFront) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(w, BACKGROUND_SHARED), DI_OK);
    // The other window comes forward before Acquire, so both acquiring and reading are done from
    // behind.
    ASSERT_TRUE(otherWindowToFront());
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

// Adds an attached joystick to the input fixture and remembers its instance record, whose
// identifier the case uses to create the device.
class Joystick : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        // A failed assertion in the base SetUp returns from that function alone. Without this
        // check the code below could call EnumDevices through a null object.
        if (HasFatalFailure()) return;
        // Skipping leaves SetUp at once and drops the case's body, but TearDown still runs;
        // attached_ is then false, so nothing is detached.
        if (!attachJoystick()) GTEST_SKIP() << "no joystick can be attached on " << backendName();
        attached_ = true;
        ASSERT_EQ(di_->EnumDevices(DIDEVTYPE_JOYSTICK, firstJoystick, &instance_, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        // If the enumeration listed nothing, the record is still zeroed and its type 0 fails here,
        // before a case can use an empty identifier.
        ASSERT_EQ(GET_DIDEVICE_TYPE(instance_.dwDevType), DIDEVTYPE_JOYSTICK);
    }
    void TearDown() override {
        // The devices are released by the base before the joystick beneath them is detached.
        Input::TearDown();
        if (attached_) detachJoystick();
    }
    // The record is copied because the pointer is good only during the callback. Stopping at once
    // keeps the first joystick found.
    static BOOL CALLBACK firstJoystick(const DIDEVICEINSTANCEA* instance, void* context) {
        *static_cast<DIDEVICEINSTANCEA*>(context) = *instance;
        return DIENUM_STOP;
    }
    // Builds a range property. The header carries the size of the whole record, then its own size,
    // then the object and how that is named. The limits are not checked, so a case can build a
    // reversed pair.
    static DIPROPRANGE range(DWORD how, DWORD object, LONG min, LONG max) {
        DIPROPRANGE r{};
        r.diph = {sizeof r, sizeof r.diph, object, how};
        r.lMin = min;
        r.lMax = max;
        return r;
    }
    static DIPROPDWORD word(DWORD how, DWORD object, DWORD value) {
        DIPROPDWORD d{};
        d.diph = {sizeof d, sizeof d.diph, object, how};
        d.dwData = value;
        return d;
    }

    bool attached_ = false;
    DIDEVICEINSTANCEA instance_{};
};

TEST_F(Joystick, PropertiesAreCheckedAndTheStateReadsThroughTheRange) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(windowToFront(w));
    IDirectInputDeviceA* joystick = gameDevice(instance_.guidInstance, &c_dfDIJoystick, w);
    ASSERT_NE(joystick, nullptr);
    DIPROPRANGE game = range(DIPH_BYOFFSET, DIJOFS_X, -1000, 1000);
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &game.diph), DI_OK);
    // The same record serves the second axis; the object is the one field that changes.
    game.diph.dwObj = DIJOFS_Y;
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &game.diph), DI_OK);
    DIPROPRANGE reversed = range(DIPH_BYOFFSET, DIJOFS_X, 1000, -1000);
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &reversed.diph), DIERR_INVALIDPARAM);
    // The dead zone is counted in ten-thousandths of the travel from the centre: 1000 is a tenth,
    // 10000 is everything, and 10001 below is one step too far.
    DIPROPDWORD deadZone = word(DIPH_BYOFFSET, DIJOFS_X, 1000);
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
    DIPROPDWORD tooMuch = word(DIPH_BYOFFSET, DIJOFS_X, 10001);
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &tooMuch.diph), DIERR_INVALIDPARAM);
    // Copying the record accepted above leaves the header size as the only thing wrong with it.
    DIPROPDWORD wrongHeader = deadZone;
    wrongHeader.diph.dwHeaderSize = 0;
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &wrongHeader.diph), DIERR_INVALIDPARAM);

    ASSERT_EQ(joystick->Acquire(), DI_OK);
    // This is the range accepted for the Y axis before, so the refusal comes from the device being
    // acquired.
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &game.diph), DIERR_ACQUIRED);
    void* second = nullptr;
    ASSERT_EQ(joystick->QueryInterface(IID_IDirectInputDevice2A, &second), DI_OK);
    auto* polled = static_cast<IDirectInputDevice2A*>(second);
    // Poll may answer DI_NOEFFECT for a device that needs no polling, so any success code passes.
    EXPECT_TRUE(SUCCEEDED(polled->Poll()));
    // Gives back the reference from QueryInterface; the fixture's own keeps the device alive for
    // the reads below.
    polled->Release();
    DIJOYSTATE state;
    EXPECT_EQ(joystick->GetDeviceState(sizeof(DIJOYSTATE) - 1, &state), DIERR_INVALIDPARAM);
    ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
    // The attached joystick rests at its centre.
    EXPECT_EQ(state.lX, 0);
    // The range of -1000 to 1000 puts the centre at (-1000 + 1000) / 2 = 0. With a range starting
    // at 0, a resting stick would not read 0.
    EXPECT_EQ(state.lY, 0);
    // The high bit of a button's byte says it is pressed; the other bits are left out of the
    // comparison.
    EXPECT_EQ(state.rgbButtons[0] & 0x80, 0);
}

}  // namespace
}  // namespace contract
