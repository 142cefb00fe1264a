/*
 * Asks the dynamic linker which file holds IFishEye_Create and compares that file's base name with
 * the expected one.
 */
#define _GNU_SOURCE
#include "module_version.h"

#include <ZubFisheye.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* The loader found the component by its SONAME, libZubFisheye.so.MAJOR. */
int ComponentVersionIs(int major, int minor, char* found, int size) {
    (void)minor;
    Dl_info info;
    if (!dladdr((void*)&IFishEye_Create, &info) || !info.dli_fname) {
        snprintf(found, size, "no module");
        return 0;
    }
    /* A path without a slash is already the bare name and is used whole. */
    const char* name = strrchr(info.dli_fname, '/');
    name = name ? name + 1 : info.dli_fname;
    snprintf(found, size, "%s", name);
    char expected[64];
    snprintf(expected, sizeof expected, "libZubFisheye.so.%d", major);
    return strcmp(name, expected) == 0;
}
