#include "dialogs/PageOpening.h"

#include "dialogs/ShowPrompt.h"
#include "feedback/CFeedbackLibrary.h"
#include "libs/common/CUnelevatedLauncher.h"
#include "libs/common/WebAddress.h"

namespace {

constexpr int kConfirmPrompt = 3;

void ShowAddress(const std::wstring& address, float scale) {
    ShowPrompt(UnopenedPageText(address), kConfirmPrompt, scale);
}

}  // namespace

std::wstring UnopenedPageText(const std::wstring& address) {
    return L"无法打开网页，请在浏览器中访问：" + address;
}

bool OpenPageOrShowAddress(const std::wstring& address, float scale) {
    // Only a web page is opened, and only a web page is offered to be typed in: an address that is not one
    // came from settings someone else may have written.
    if (!web_address::IsWebAddress(address)) { return false; }
    if (CUnelevatedLauncher::OpenWebAddress(address)) { return true; }
    ShowAddress(address, scale);
    return false;
}

void ShowAddressTheLibraryCouldNotOpen(const CFeedbackLibrary& library, float scale) {
    const std::wstring address = library.TakeUnopenedAddress();
    if (web_address::IsWebAddress(address)) { ShowAddress(address, scale); }
}
