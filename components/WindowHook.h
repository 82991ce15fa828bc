// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "components/WindowMessages.h"

#include <QObject>
#include <functional>

// Sees every message sent to its window before the window does. A handler
// that sets Handled keeps the message from the window.
class TRxWindowHook : public QObject {
public:
    using BeforeMessageEvent = std::function<void(QObject *sender, TMessage &msg, bool &handled)>;

    explicit TRxWindowHook(QObject *owner) : QObject(owner) {}

    void SetOnBeforeMessage(BeforeMessageEvent handler) { m_before = std::move(handler); }

    // Runs the before-message handler; true when it marked the message handled.
    bool Dispatch(TMessage &msg) {
        bool handled = false;
        if (m_before)
            m_before(this, msg, handled);
        return handled;
    }

private:
    BeforeMessageEvent m_before;
};
