// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QStandardPaths>

#include "platform/openkj_places.h"

// As Qt places an application's data and settings on Linux, for the
// organisation and application both named OpenKJ.

QStringList OpenKjDatabasePlaces()
{
    return {QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("OpenKJ/OpenKJ/openkj.sqlite"))};
}

QString OpenKjSettingsFor(const QString &)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("OpenKJ/OpenKJ.conf"));
}
