// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/window_roles.h"

#include <QAccessibleWidget>

#include "configuration/config_window.h"
#include "ticker/ticker_window.h"

namespace {

// Qt asks an installed factory for an object's accessible interface; this one answers for two
// window classes, and its null leaves every other object to Qt's own handling.
QAccessibleInterface *AsWindow(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && (dynamic_cast<ConfigWindow *>(widget) || dynamic_cast<TickerWindow *>(widget)))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void ShowWindowsAsWindows()
{
    // A static's initializer runs once, so later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(AsWindow);
        return true;
    }();
    Q_UNUSED(installed);
}
