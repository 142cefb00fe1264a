// The module's one application object, made when the library is loaded. Its
// initialisation reports success and nothing else of the component's own runs
// at load: the viewer state starts from its static initial values.
namespace zub {

class CZubFisheyeApp {
public:
    CZubFisheyeApp() { InitInstance(); }
    static bool InitInstance() { return true; }
};

namespace {
const CZubFisheyeApp theApp;
}

}  // namespace zub
