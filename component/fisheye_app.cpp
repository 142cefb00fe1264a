// The module's one application object. Nothing of the component's own runs at
// load: the viewer state starts from its static initial values.
namespace zub {

class CZubFisheyeApp {
public:
    CZubFisheyeApp() : m_bInitialised(InitInstance()) {}
    bool InitInstance() { return true; }

private:
    bool m_bInitialised;
};

namespace {
CZubFisheyeApp theApp;
}

}  // namespace zub
