// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where OpenKJ keeps its files, which differs between systems.

// Its database, "openkj.sqlite", where it may be: the likeliest first.
QStringList OpenKjDatabasePlaces();

// Its settings file, which names the singer singing now, for the database
// at `database`.
QString OpenKjSettingsFor(const QString &database);
