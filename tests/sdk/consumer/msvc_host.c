/* A host linked the way Microsoft's linker links: no C run-time, an entry
 * point of its own, safe exception handler tables required, and the
 * component through ZubFisheye.lib. Its exit code says whether the exports
 * answered as they should. */
#include <ZubFisheye.h>

/* Marks this object as having no exception handlers of its own, as that
 * toolchain's compiler marks its objects; the linker then builds the table. */
__asm__(".globl @feat.00\n.set @feat.00, 1");

void __cdecl HostMain(void) {
    IFishEye* fisheye = IFishEye_Create();
    const int ok = fisheye != NULL && !IFishEye_Release(NULL) && IFishEye_Release(fisheye);
    ExitProcess(ok ? 0 : 1);
}
