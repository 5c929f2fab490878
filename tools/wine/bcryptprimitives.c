/* A stand-in for bcryptprimitives.dll in the project's Wine prefixes: this Wine has none,
 * and the decoding engine's DLL imports ProcessPrng from it. Windows 10 and later ship the
 * real one, so this is installed into test and run prefixes only, never beside the exe. */
#include <windows.h>

BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length); /* RtlGenRandom */

__declspec(dllexport) BOOL WINAPI ProcessPrng(PBYTE data, SIZE_T size) {
    while (size > 0) {
        const ULONG chunk = size > 0x40000000 ? 0x40000000 : (ULONG)size;
        if (!SystemFunction036(data, chunk)) return FALSE;
        data += chunk;
        size -= chunk;
    }
    return TRUE;
}
