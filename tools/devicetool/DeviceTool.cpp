// devicetool: makes and reads the device type text of a service client's DeviceInfo.ini with the device key
// and initial counter block of rezazazu's settings (rezazazu.ini beside this tool, or --ini <file>).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/CDeviceTypeCipher.h"
#include "client/CSettings.h"
#include "client/TextConversion.h"

namespace {

int Usage() {
    std::fputs(
        "usage: devicetool [--ini <rezazazu.ini>] encrypt <device type>\n"
        "       devicetool [--ini <rezazazu.ini>] decrypt <text>\n"
        "       devicetool [--ini <rezazazu.ini>] write <DeviceInfo.ini> <device type>\n"
        "  encrypt  prints the text for key \"Type\" of section \"DeviceType\"\n"
        "  decrypt  prints the plaintext that rezazazu decodes from a text\n"
        "  write    writes that text into a device file, creating its folders\n"
        "Without --ini the settings come from rezazazu.ini beside this tool, else the built-in defaults.\n",
        stderr);
    return 2;
}

// The text for `plaintext`; empty, with the reason on stderr, when it is too long to encrypt.
std::string Encrypt(const CSettings& settings, const std::string& plaintext) {
    CDeviceTypeCipher cipher(settings.CounterBlock());
    std::string text = cipher.EncryptDeviceTypeText(plaintext, settings.DeviceKey());
    if (text.empty()) {
        std::fprintf(stderr, "devicetool: the device type may have at most %u characters\n",
                     static_cast<unsigned>(CDeviceTypeCipher::kMaxPlaintext));
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    std::wstring iniPath = CSettings::ProgramIniPath();
    if (args.size() >= 2 && args[0] == L"--ini") {
        iniPath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) { return Usage(); }
    const CSettings settings(iniPath);
    const std::wstring& command = args[0];

    if (command == L"encrypt" && args.size() == 2) {
        const std::string text = Encrypt(settings, WideToNarrow(args[1]));
        if (text.empty()) { return 1; }
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (command == L"decrypt" && args.size() == 2) {
        const std::string text = WideToNarrow(args[1]);
        std::vector<char> plaintext(1024, '\0');
        CDeviceTypeCipher cipher(settings.CounterBlock());
        cipher.DecryptDeviceTypeText(text.c_str(), plaintext.data(), plaintext.size() - 1,
                                     settings.DeviceKey().c_str());
        // Bytes that are not printable ASCII are shown as escapes: a wrong key gives random bytes.
        for (const char* p = plaintext.data(); *p != '\0'; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c < 0x7f && c != '\\') {
                std::putchar(c);
            } else {
                std::printf("\\x%02x", c);
            }
        }
        std::putchar('\n');
        return 0;
    }
    if (command == L"write" && args.size() == 3) {
        const std::string text = Encrypt(settings, WideToNarrow(args[2]));
        if (text.empty()) { return 1; }
        const std::filesystem::path file(args[1]);
        std::error_code error;
        if (file.has_parent_path()) { std::filesystem::create_directories(file.parent_path(), error); }
        const std::wstring wideText(text.begin(), text.end());
        if (!WritePrivateProfileStringW(L"DeviceType", L"Type", wideText.c_str(), args[1].c_str())) {
            std::fprintf(stderr, "devicetool: cannot write %ls (error %lu)\n", args[1].c_str(),
                         GetLastError());
            return 1;
        }
        return 0;
    }
    return Usage();
}
