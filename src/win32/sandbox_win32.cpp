/*
 * Builds the token a child process gets, and reads integrity levels back. LoweredToken opens this
 * process's token and makes a copy without privileges, or a plain duplicate. It then sets the
 * copy's label to low integrity, and any refused step yields an empty handle. TokenIntegrity reads
 * the label's last sub-authority, and ProcessIntegrity opens a process's token for it.
 * LowIntegrityCacheFolder appends the program's folder to the LocalLow known folder.
 */
#include "win32/sandbox_win32.h"

#include <shlobj.h>

namespace lumvex::win {

unique_kernel LoweredToken() {
    unique_kernel own;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT,
                          own.put()))
        return {};
    // Without privileges where the platform can filter them; a plain copy where it cannot.
    // Either is a sibling of our own token, which a process may hand to its child unprivileged.
    unique_kernel token;
    if (!CreateRestrictedToken(own.get(), DISABLE_MAX_PRIVILEGE, 0, nullptr, 0, nullptr, 0, nullptr, token.put()) &&
        !DuplicateTokenEx(own.get(), 0, nullptr, SecurityImpersonation, TokenPrimary, token.put()))
        return {};
    SID low{SID_REVISION, 1, SECURITY_MANDATORY_LABEL_AUTHORITY, {SECURITY_MANDATORY_LOW_RID}};
    TOKEN_MANDATORY_LABEL label{{&low, SE_GROUP_INTEGRITY}};
    // The length counts the label and the SID it points to.
    if (!SetTokenInformation(token.get(), TokenIntegrityLevel, &label, DWORD(sizeof label + GetLengthSid(&low))))
        return {};
    return token;
}

long TokenIntegrity(HANDLE token) {
    alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
    DWORD bytes = 0;
    if (!token || !GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &bytes)) return -1;
    const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    // A label without sub-authorities gives -1, so the index below never goes below zero.
    if (!sid || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return -1;
    return long(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u));
}

long ProcessIntegrity(HANDLE process) {
    unique_kernel token;
    if (!process || !OpenProcessToken(process, TOKEN_QUERY, token.put())) return -1;
    return TokenIntegrity(token.get());
}

std::wstring LowIntegrityCacheFolder() {
    PWSTR low = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppDataLow, 0, nullptr, &low)) && low && *low)
        folder = std::wstring(low) + L"\\Lumvex";
    CoTaskMemFree(low);
    return folder;
}

}  // namespace lumvex::win
