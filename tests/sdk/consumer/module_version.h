/* Which version the loaded component carries: its file version resource on
 * Windows, the version in the shared object's name elsewhere. */
#ifndef SDK_MODULE_VERSION_H
#define SDK_MODULE_VERSION_H

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero when the loaded component is product "ZubFisheye" of version
 * major.minor; on failure writes what was found into `found`. */
int ComponentVersionIs(int major, int minor, char* found, int size);

#ifdef __cplusplus
}
#endif

#endif
