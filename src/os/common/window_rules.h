// The window system's rules that every stand-in backend keeps the same way: the class
// registry, the message filter, the quit request and the cursor's show count.
#pragma once

#include <string>
#include <vector>

#include "os/win32.h"

namespace oscommon {

// A name that is a number (MAKEINTRESOURCE, an atom) rather than a string.
bool isIntResource(LPCSTR name);
// Class names compare without regard to case, as the system compares them.
bool sameClassName(const std::string& a, const std::string& b);

// The registered window classes, found by name or by atom.
class WindowClasses {
public:
    struct Class {
        std::string name;
        ATOM atom;
        WNDCLASSEXA record;  // as registered; its name and menu pointers cleared
    };

    // The new class's atom, or 0 for a record of the wrong size, a missing or numeric
    // name, or a name already taken.
    ATOM add(const WNDCLASSEXA& record);
    const Class* find(LPCSTR nameOrAtom) const;
    void remove(const Class* entry);

private:
    std::vector<Class> classes_;
    ATOM nextAtom_ = 0xC000;
};

// PeekMessage's filter: a window (null: any; -1: thread messages only) and a range of
// messages (0, 0: all).
bool messageMatches(const MSG& message, HWND window, UINT filterMin, UINT filterMax);

// The quit request is a flag, not a queued message: one WM_QUIT with the last code, seen
// once nothing else waits, past every window and range filter.
class QuitRequest {
public:
    void post(int exitCode);
    bool posted() const { return posted_; }
    int code() const { return code_; }
    // The WM_QUIT message when one is posted; PM_REMOVE takes the request back.
    bool peek(MSG* message, UINT removeMessage);

private:
    bool posted_ = false;
    int code_ = 0;
};

// ShowCursor's count: the cursor shows while it is zero or more.
class CursorCount {
public:
    int change(BOOL show) { return count_ += show ? 1 : -1; }
    int count() const { return count_; }
    bool shown() const { return count_ >= 0; }

private:
    int count_ = 0;
};

}  // namespace oscommon
