#pragma once
// The test programs' application object, and a scope that registers a window as the main window.
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

class CTestApp : public CWinApp {
public:
    BOOL initResult = FALSE;
    int runs = 0;
    int initCalls = 0;
    int exitCalls = 0;
    bool quitDuringInit = false;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
};

CTestApp& TestApp();

class MainWindowScope {
public:
    explicit MainWindowScope(CWnd* main) : m_saved(TestApp().m_pMainWnd) { TestApp().m_pMainWnd = main; }
    ~MainWindowScope() { TestApp().m_pMainWnd = m_saved; }
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

private:
    CWnd* m_saved;
};
