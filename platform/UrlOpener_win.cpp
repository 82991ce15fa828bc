// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlOpener.h"

#include "platform/WinText.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <windows.h>

namespace {

// The shell's default action for the text's kind (normally opening it), shown
// without taking the activation; the shell's answer above 32 means it started
// the associated program.
class TShellUrlOpener final : public TUrlOpener {
public:
    bool Open(const QString &address, std::function<void(bool)> answered) override {
        if (address.isEmpty())
            return false;
        HWND owner = nullptr;
        if (const QWindow *window = QGuiApplication::focusWindow())
            owner = reinterpret_cast<HWND>(window->winId());
        // The shell answers at once; the answer is given later all the same, as callers expect.
        const HINSTANCE result = ::ShellExecuteW(owner, nullptr, WideText(address), L"", L"", SW_SHOWNOACTIVATE);
        const bool started = reinterpret_cast<INT_PTR>(result) > 32;
        if (answered)
            QTimer::singleShot(0, [answered, started] { answered(started); });
        return started;
    }
};

TShellUrlOpener shellOpener;
} // namespace

TUrlOpener &DesktopUrlOpener() {
    return shellOpener;
}
