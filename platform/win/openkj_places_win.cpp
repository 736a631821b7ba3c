// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>

#include "platform/openkj_places.h"

QStringList OpenKjDatabasePlaces()
{
    // The local application data folder is OpenKJ's; a roaming one is said
    // to be used too.
    const QString tail = QStringLiteral("OpenKJ/OpenKJ/openkj.sqlite");
    QStringList places;
    for (const char *folder : {"LOCALAPPDATA", "APPDATA"}) {
        const QString root = qEnvironmentVariable(folder);
        if (!root.isEmpty())
            places << QDir(QDir::fromNativeSeparators(root)).filePath(tail);
    }
    return places;
}

QString OpenKjSettingsFor(const QString &database)
{
    // Beside its data there.
    return QFileInfo(database).absoluteDir().filePath(QStringLiteral("openkj.ini"));
}
