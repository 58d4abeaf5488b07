#pragma once
// Plays a fake tool's script: timed output pieces, busy or idle CPU, exit code.
#include <string>
#include <vector>

class CFakePlayer {
public:
    explicit CFakePlayer(std::vector<std::wstring> arguments);

    // Runs the script and returns the exit code it asks for (0 when it names none).
    unsigned Play(const std::string& script);

private:
    bool Step(const std::string& command, const std::string& argument, unsigned& exitCode);
    void Write(const std::string& bytes);
    std::string Expand(const std::string& text) const;
    std::string DismFrame(double percent) const;
    // kind: "clean" (also empty), "repaired", "unrepaired", "not-performed", "english" or
    // "english-unrepaired"; the parts in the order sfc prints them.
    std::vector<std::wstring> SfcReport(const std::string& kind) const;
    unsigned RunTimeout();

    std::vector<std::wstring> m_arguments;
    int m_depth = 0;
};
