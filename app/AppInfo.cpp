#include "app/AppInfo.h"
// The core library needs at least one object; the identity constants are header-only.
namespace app {
const wchar_t* ToolId() { return kToolId; }
}  // namespace app
