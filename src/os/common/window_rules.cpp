/*
 * Keeps the registered window classes in a list, decides which messages a filter lets through and
 * holds a pending quit as a flag. Registration looks the name up first to refuse duplicates, and a
 * lookup takes either a string or an atom carried in the pointer's value. The quit request does
 * not pass through the message filter, so a caller asks for it separately.
 */
#include "common/window_rules.h"

#include <strings.h>

#include <cstdint>

namespace oscommon {

bool isIntResource(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

bool sameClassName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

ATOM WindowClasses::add(const WNDCLASSEXA& record) {
    if (record.cbSize != sizeof(WNDCLASSEXA) || !record.lpszClassName ||
        isIntResource(record.lpszClassName) || find(record.lpszClassName))
        return 0;
    // Atoms count up from 0xC000, the second class getting 0xC001; remove does not hand a number
    // back.
    Class entry{record.lpszClassName, nextAtom_++, record};
    entry.record.lpszClassName = nullptr;  // the caller's buffer may not outlive the class
    entry.record.lpszMenuName = nullptr;
    classes_.push_back(entry);
    return entry.atom;
}

const WindowClasses::Class* WindowClasses::find(LPCSTR nameOrAtom) const {
    if (!nameOrAtom) return nullptr;
    for (const Class& c : classes_) {
        if (isIntResource(nameOrAtom) ? c.atom == reinterpret_cast<uintptr_t>(nameOrAtom)
                                      : sameClassName(c.name, nameOrAtom))
            return &c;
    }
    return nullptr;
}

void WindowClasses::remove(const Class* entry) {
    // Compares addresses, so entry must come from a find made since the list last changed, as
    // adding or removing can move the elements.
    std::erase_if(classes_, [entry](const Class& c) { return &c == entry; });
}

bool messageMatches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    if (window == reinterpret_cast<HWND>(-1)) {
        if (message.hwnd) return false;
    } else if (window && message.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) return true;
    return message.message >= filterMin && message.message <= filterMax;
}

void QuitRequest::post(int exitCode) {
    posted_ = true;
    code_ = exitCode;
}

bool QuitRequest::peek(MSG* message, UINT removeMessage) {
    if (!posted_) return false;
    *message = MSG{};
    message->message = WM_QUIT;
    // Widened with its sign, so an exit code of -1 sets every bit of wParam.
    message->wParam = static_cast<WPARAM>(static_cast<intptr_t>(code_));
    if (removeMessage & PM_REMOVE) posted_ = false;
    return true;
}

}  // namespace oscommon
