#include "tests/framework/TestApp.h"

namespace {
CTestApp theApp;
}

CTestApp& TestApp() { return theApp; }

BOOL CTestApp::InitInstance() {
    ++initCalls;
    CWinApp::InitInstance();
    if (quitDuringInit) { ::PostQuitMessage(3); }
    return initResult;
}

int CTestApp::Run() {
    ++runs;
    return CWinApp::Run();
}

int CTestApp::ExitInstance() {
    ++exitCalls;
    return CWinApp::ExitInstance();
}
