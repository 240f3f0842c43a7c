// Reads a shortcut as Explorer does, through the shell's IShellLinkW, and prints
// "target|working folder|icon file,index|arguments" (UTF-8), for the installer's test.
#include <windows.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

// Passing -1 makes the conversion count and write the terminating null too, so "abc" gives n = 4
// and a string of 3. Empty text (n = 1) and a failed conversion (n = 0) both give an empty string.
std::string utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    // The null, written as byte n, falls on the string's own terminator, just past its n - 1
    // characters.
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

int failed(const char* what, HRESULT hr) {
    std::fprintf(stderr, "lnktool: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(hr));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lnktool FILE.lnk\n");
        return 2;
    }
    wchar_t path[MAX_PATH];
    // A narrow argv is in the ANSI code page. The call also fails when the path with its null
    // exceeds MAX_PATH; it gives no HRESULT, so E_FAIL stands in.
    if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH)) return failed("path", E_FAIL);
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) return failed("CoInitialize", hr);
    IShellLinkW* link = nullptr;
    hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                          reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return failed("CoCreateInstance", hr);
    IPersistFile* file = nullptr;
    // The link loads through this second interface; the getters below read what Load put into the
    // same object.
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(hr)) return failed("QueryInterface", hr);
    hr = file->Load(path, STGM_READ);
    if (FAILED(hr)) return failed("Load", hr);

    wchar_t target[MAX_PATH] = L"", dir[MAX_PATH] = L"", icon[MAX_PATH] = L"", args[1024] = L"";
    int iconIndex = -1;
    // The raw path: the one stored, not one resolved against this machine.
    if (FAILED(hr = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) return failed("GetPath", hr);
    if (FAILED(hr = link->GetWorkingDirectory(dir, MAX_PATH))) return failed("GetWorkingDirectory", hr);
    if (FAILED(hr = link->GetIconLocation(icon, MAX_PATH, &iconIndex))) return failed("GetIconLocation", hr);
    if (FAILED(hr = link->GetArguments(args, 1024))) return failed("GetArguments", hr);
    // Arguments come last, so a | inside them cannot shift the fields before.
    std::printf("%s|%s|%s,%d|%s\n", utf8(target).c_str(), utf8(dir).c_str(), utf8(icon).c_str(),
                iconIndex, utf8(args).c_str());
    // Interfaces have to be released while COM is still initialised.
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
