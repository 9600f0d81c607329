/*
 * Creates a new folder in the temporary path, named with the prefix, a dash and six random digits
 * or lowercase letters. It tries up to Tries names while each one is taken. It returns the path in
 * the ANSI code page, or an errno value: ENOENT, EACCES or EEXIST.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <random>
#include <windows.h>

namespace {

// A folder in the user's own temporary folder, which other users cannot enter; tried under a
// new random name while the name is taken.
constexpr int Tries = 100;

} // namespace

PrivateFolder MakePrivateFolder(std::string_view prefix) {
    PrivateFolder folder;
    wchar_t base[MAX_PATH + 1];
    // The call returns the length without the terminator when the path fits, or the size it needs
    // when it does not; so a value above MAX_PATH means it was cut.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) {
        folder.error = ENOENT;
        return folder;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    // 0 to 9 become digits and 10 to 35 become letters: 12 gives 'c'.
    std::uniform_int_distribution<int> letter(0, 35);
    for (int attempt = 0; attempt < Tries; ++attempt) {
        std::wstring path(base, length);
        for (const char c : prefix)
            path += static_cast<wchar_t>(static_cast<unsigned char>(c));
        path += L'-';
        for (int i = 0; i < 6; ++i) {
            const int n = letter(random);
            path += static_cast<wchar_t>(n < 10 ? L'0' + n : L'a' + n - 10);
        }
        if (::CreateDirectoryW(path.c_str(), nullptr)) {
            const int size =
                ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
            // The measured size counts the terminator, so one less is kept.
            folder.path.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
            ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, folder.path.data(), size, nullptr,
                                  nullptr);
            return folder;
        }
        // Any failure other than a taken name stops at once as EACCES.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            folder.error = EACCES;
            return folder;
        }
    }
    folder.error = EEXIST;
    return folder;
}
