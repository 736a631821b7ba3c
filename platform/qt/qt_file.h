// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/platform.h"

class QFile;

// What the systems' whole-file reads share, through Qt's files.

// Nothing read, with `reason` in `why`.
std::nullopt_t Refused(QString *why, const QString &reason);
// The reason for a file over `limit`.
QString TooLarge(FileLimit limit);
// The rest of an opened file, or nothing with the reason in `why`: a file
// that grows while it is read is still read no further than `limit`.
std::optional<QByteArray> ReadOpened(QFile &file, FileLimit limit, QString *why);
