// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "keeping/list_state.h"
#include "keeping/next_singers.h"
#include "store/ticker_settings.h"

// The karaoke programs whose rotation is read straight from them.
enum class RotationKind { OpenKj, PiKaraoke };

// A karaoke program's rotation, read straight from the program rather than
// from a file it writes, and shown on the ticker as the next few singers,
// as the followed list is shown. A look that goes wrong keeps the last list
// on the ticker and says why.
class RotationSource : public QObject {
public:
    using State = ListState;

    // `changed` is called whenever Entries(), the state or the reason change.
    RotationSource(QObject *parent, std::function<void()> changed);

    // Follows the program at `where` from now on, showing `wanted` upcoming
    // singers; an empty `where` stops following and empties the list.
    virtual void Follow(const QString &where, int wanted) = 0;
    // What the host is told the source is, such as "OpenKJ database".
    virtual QString Kind() const = 0;

    const QString &Where() const { return where; }
    int Wanted() const { return wanted; }
    State Now() const { return state; }
    // Why nothing is read, or, while followed, what the host should know.
    const QString &Why() const { return why; }
    // The line for the ticker; empty before the first good look.
    const QStringList &Entries() const { return entries; }

protected:
    // A new place to follow: nothing known of it yet.
    void Restart(const QString &place, int singers);
    // What a look found: the singers when it read them; without them the
    // last list stays.
    void Found(State now, const QString &reason, const std::optional<NextSingers> &singers = std::nullopt);

private:
    std::function<void()> changed;
    QString where;
    int wanted = default_singers;
    State state = State::NotFollowed;
    QString why;
    QStringList entries;
};
