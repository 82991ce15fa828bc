// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include "platform/WinText.h"

#include <windows.h>

// A named mutex in the session's namespace, created owned; the system drops
// it when the holder ends, crashed or not.
InstanceLock::InstanceLock(const QString &name) : m_path(name) {}

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Result InstanceLock::tryAcquire() {
    if (m_fd >= 0)
        return Result::Acquired;
    m_error.clear();
    HANDLE mutex = ::CreateMutexW(nullptr, TRUE, WideText(m_path));
    const DWORD error = ::GetLastError();
    if (mutex && error == 0) {
        m_fd = reinterpret_cast<qintptr>(mutex);
        return Result::Acquired;
    }
    if (mutex)
        ::CloseHandle(mutex);
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED)
        return Result::HeldByOther;
    m_error = SystemErrorText(error);
    return Result::Failed;
}

// A named mutex holds no bytes, and a later start on Windows runs in the holder's own session.
bool InstanceLock::setHolderNote(const QByteArray &) {
    return isHeld();
}

QByteArray InstanceLock::holderNote() const {
    return {};
}

void InstanceLock::release() {
    if (m_fd < 0)
        return;
    HANDLE mutex = reinterpret_cast<HANDLE>(m_fd);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
    m_fd = -1;
}
