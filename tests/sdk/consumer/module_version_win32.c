/*
 * Finds the loaded ZubFisheye.dll, reads the version resource of its file and compares product
 * name and version numbers.
 */
#include "module_version.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int ComponentVersionIs(int major, int minor, char* found, int size) {
    char path[MAX_PATH];
    HMODULE module = GetModuleHandleA("ZubFisheye.dll");
    DWORD handle = 0, bytes = 0;
    if (!module || !GetModuleFileNameA(module, path, sizeof path) ||
        !(bytes = GetFileVersionInfoSizeA(path, &handle))) {
        snprintf(found, size, "no version resource");
        return 0;
    }
    void* data = malloc(bytes);
    VS_FIXEDFILEINFO* fixed = NULL;
    char* product = NULL;
    UINT length = 0;
    /* Each step needs the one before, and the chain stops at the first failure. fixed and product
       point into data, so it is freed only after their last use. */
    int ok = data && GetFileVersionInfoA(path, 0, bytes, data) && VerQueryValueA(data, "\\", (void**)&fixed, &length) &&
             length >= sizeof *fixed &&
             VerQueryValueA(data, "\\StringFileInfo\\040904B0\\ProductName", (void**)&product, &length);
    if (ok) {
        /* The high word is the major version and the low word the minor: 0x00010002 prints as 1.2. */
        snprintf(found, size, "%s %u.%u", product, (unsigned)HIWORD(fixed->dwFileVersionMS),
                 (unsigned)LOWORD(fixed->dwFileVersionMS));
        ok = strcmp(product, "ZubFisheye") == 0 && HIWORD(fixed->dwFileVersionMS) == major &&
             LOWORD(fixed->dwFileVersionMS) == minor;
    } else {
        snprintf(found, size, "unreadable version resource");
    }
    free(data);
    return ok;
}
