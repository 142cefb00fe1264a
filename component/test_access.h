// What the behaviour tests of the headless build may read and change of the
// component's inner state. Not part of the Windows DLL.
#ifndef ZUB_COMPONENT_TEST_ACCESS_H
#define ZUB_COMPONENT_TEST_ACCESS_H

#include <ZubFisheye.h>

namespace zub {
class CFishEyeDlg;
}

extern "C" {
// The viewer of a component, or null.
FISHEYE_EXPORT zub::CFishEyeDlg* ZubFisheyeTest_Viewer(IFishEye* pFishEye);
// The address of a module-level variable by its name (e.g. "g_nCurX"), or null.
FISHEYE_EXPORT void* ZubFisheyeTest_Global(const char* name);
// Puts every module-level variable back to its value at load.
FISHEYE_EXPORT void ZubFisheyeTest_RestoreModuleState();
}

#endif
