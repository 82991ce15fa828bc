// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlOpener.h"

#include "platform/WinText.h"

#include <QGuiApplication>
#include <QWindow>
#include <windows.h>

namespace {

// The shell's default action for the text's kind (normally opening it), shown
// without taking the activation; the shell's answer above 32 means it started
// the associated program.
class TShellUrlOpener final : public TUrlOpener {
public:
    bool Open(const QString &address) override {
        if (address.isEmpty())
            return false;
        HWND owner = nullptr;
        if (const QWindow *window = QGuiApplication::focusWindow())
            owner = reinterpret_cast<HWND>(window->winId());
        const HINSTANCE result = ::ShellExecuteW(owner, nullptr, WideText(address), L"", L"", SW_SHOWNOACTIVATE);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

TShellUrlOpener shellOpener;
TUrlOpener *currentOpener = nullptr;

} // namespace

TUrlOpener &UrlOpener() {
    return currentOpener ? *currentOpener : shellOpener;
}

void SetUrlOpener(TUrlOpener *opener) {
    currentOpener = opener;
}
