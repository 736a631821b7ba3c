// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/openkj_database.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <ini.h>

namespace {

// The columns read, by table.
struct Needed {
    const char *table;
    std::vector<const char *> columns;
};
const Needed needed[] = {
    {"rotationSingers", {"singerid", "name", "position"}},
    {"queueSongs", {"singer", "played"}},
};

// SQLite's "busy": a writer holds the database longer than the wait.
bool Busy(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6");
}

QString Said(const QSqlError &error)
{
    if (Busy(error))
        return QStringLiteral("the database is locked by another program");
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return QStringLiteral("not read: %1").arg(text);
}

void Read(QSqlDatabase &db, const QString &path, OpenKjRotation &found)
{
    db.setDatabaseName(path);
    // Never a write, never a journal of ours; a short wait for OpenKJ's
    // commits rather than its 5 s.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500"));
    if (!db.open()) {
        found.why = Said(db.lastError());
        return;
    }
    {
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
            found.why = Said(version.lastError());
            return;
        }
        found.version = version.value(0).toInt();
    }
    for (const Needed &n : needed) {
        const QSqlRecord record = db.record(QLatin1String(n.table));
        if (record.isEmpty()) {
            found.why = QStringLiteral("no table %1 in database version %2").arg(QLatin1String(n.table)).arg(found.version);
            return;
        }
        for (const char *column : n.columns) {
            if (!record.contains(QLatin1String(column))) {
                found.why = QStringLiteral("no column %1.%2 in database version %3")
                                .arg(QLatin1String(n.table), QLatin1String(column))
                                .arg(found.version);
                return;
            }
        }
    }
    // One statement, so one snapshot: OpenKJ rewrites the whole rotation in
    // one transaction, and a look sees it before or after, never between.
    // The rotation is where singers are: a removed singer's songs stay.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The songs counted once for all singers, not once a singer: OpenKJ's
    // tables have no index on the singer, and a look holds OpenKJ's writes.
    if (!query.exec(QStringLiteral("SELECT r.singerid, r.name, r.position, COALESCE(q.waiting, 0) "
                                   "FROM rotationSingers r LEFT JOIN (SELECT singer, COUNT(*) AS waiting "
                                   "FROM queueSongs WHERE COALESCE(played, 0) = 0 GROUP BY singer) q "
                                   "ON q.singer = r.singerid"))) {
        found.why = Said(query.lastError());
        return;
    }
    while (query.next())
        found.singers.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                                 query.value(2).toLongLong(), query.value(3).toLongLong()});
    if (query.lastError().isValid()) {
        found.why = Said(query.lastError());
        found.singers.clear();
    }
}

int TakeCurrent(void *user, const char *section, const char *name, const char *value)
{
    if (qstricmp(section, "General") == 0 && qstrcmp(name, "currentRotationPosition") == 0) {
        bool ok = false;
        const qint64 id = QByteArray(value).trimmed().toLongLong(&ok);
        *static_cast<qint64 *>(user) = ok ? id : -1;
    }
    return 1;
}

}  // namespace

bool FindOpenKjDriver()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
}

OpenKjRotation ReadOpenKjRotation(const QString &path)
{
    OpenKjRotation found;
    // Opened read-only, SQLite would not make a missing file; it is said
    // plainly all the same.
    if (!QFileInfo(path).isFile()) {
        found.missing = !QFileInfo::exists(path);
        found.why = found.missing ? QStringLiteral("missing") : QStringLiteral("not a file");
        return found;
    }
    // Connections belong to the thread that made them: one of its own for
    // every look, gone before the look returns.
    static std::atomic<quint64> looks = 0;
    const QString name = QStringLiteral("openkj-look-%1").arg(looks++);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid())
            found.why = QStringLiteral("no SQLite driver: %1").arg(db.lastError().driverText());
        else
            Read(db, path, found);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

qint64 OpenKjCurrentSinger(const QByteArray &settings_text)
{
    qint64 id = -1;
    ini_parse_string(settings_text.constData(), TakeCurrent, &id);
    return id;
}
