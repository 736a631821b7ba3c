// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "keeping/known_file.h"

// When a file that another program writes is to be read, by one rule for
// every such file: the rule alone, on its caller's clock, so that it is
// tried without a disk or a display. A writer may write in place (truncate,
// then write) or rename a new file in; either way a change is read once the
// file has been still for a moment, and, while the writer keeps writing, at
// most about a second behind it.
class Stillness {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    // A change is read once the file has been still this long...
    static constexpr Duration still_for{200};
    // ...or this long after it began, however busy the writer; an empty
    // file, a moment inside a write, only once it has stayed so this long.
    static constexpr Duration longest_wait{1000};
    // A file there that could not be read is read again this often: a
    // change of its rights moves none of its stamp.
    static constexpr Duration relook_every{500};

    // `least_between`: the least time from one read to the next, for a file
    // whose every read costs its writer (a database held while read).
    explicit Stillness(Duration least_between = Duration{0}) : at_most_every(least_between) {}

    // From here on, `stamp` is the version taken as read.
    void Start(const FileStamp &stamp, Clock::time_point now);
    // A change is to be looked at as if the stamp had just moved.
    void Stir(Clock::time_point now);
    // The file's stamp at `now`: true when it is to be read now.
    bool Due(const FileStamp &stamp, Clock::time_point now);
    // What the read asked for by Due found: true when it is taken, false
    // when the file is to be read again later (the writer was busy).
    bool Taken(const Sighting &seen, Clock::time_point now);
    // A look made outside the rule, taken whatever it found.
    void Took(const Sighting &seen, Clock::time_point now);

private:
    Duration at_most_every;
    FileStamp watched;
    // Since when a change waits to be read, and when the stamp last moved.
    std::optional<Clock::time_point> waiting_since;
    Clock::time_point last_move{};
    Clock::time_point last_read{};
    // What was taken last is there but could not be read.
    bool relook = false;
};

// Follows one file that another program writes: a stat now and then, never
// an open, and no watch on its folder (on Windows a watch holds the folder
// open, and a file in it could then be neither removed nor replaced). The
// reads run away from this thread; what they find, once the rule takes it,
// goes to `found` on this thread.
class Follower : public QObject {
public:
    using Clock = Stillness::Clock;
    using Seen = std::function<void(const Sighting &)>;
    // Looks at `path` away from this thread and hands what it found to
    // `seen`, later, on this thread. A look that reads the file its own way
    // (a database) finds it Read without bytes.
    using Looker = std::function<void(const QString &path, Seen seen)>;
    struct Options {
        // By default on a thread of the follower's own.
        Looker look = {};
        // By default the steady clock.
        std::function<Clock::time_point()> now = {};
        std::chrono::milliseconds poll_every{100};
        // The least time from the end of one read, or from Follow, to the
        // next read by the rule.
        std::chrono::milliseconds at_most_every{0};
    };

    Follower(QObject *parent, Seen found, Options options);
    explicit Follower(QObject *parent, Seen on_found) : Follower(parent, std::move(on_found), Options{}) {}
    ~Follower() override;

    // Follows the file at `path` from now on, `as_of` being the version
    // last read; an empty path stops following. A change of one of the
    // files `with` (a database's journal beside it, say) is a change of the
    // file too, and the file is looked at once they are all still.
    void Follow(const QString &path, const FileStamp &as_of, const QStringList &with = {});
    const QString &Path() const { return path; }
    // Looked at once still, as if it had just changed.
    void Stir();
    // A look at once, whatever the rule, passed on whatever it finds; after
    // the look under way, if there is one.
    void LookNow();
    // A look made by the caller itself, which the rule takes note of.
    void Took(const Sighting &seen);
    // A look is under way, or asked for after the one under way.
    bool Looking() const { return looking || look_now; }
    // One look at the stamp, as the timer makes it.
    void Poll();
    // Calls `looked` after each look has ended and what it found, if taken
    // by the rule, has been passed on.
    using Looked = std::function<void(const Sighting &seen, bool taken)>;
    void OnLooked(Looked looked) { on_looked.push_back(std::move(looked)); }

private:
    void Start(bool by_rule);
    // `seen` is null for a look at a file no longer followed.
    void Arrived(const Sighting *seen, bool by_rule);
    Clock::time_point Now() const { return options.now ? options.now() : Clock::now(); }
    // `stamp` with the stamps of the files that go with it folded in, as
    // the rule compares it.
    FileStamp WithCompanions(FileStamp stamp) const;

    Seen found;
    Options options;
    QString path;
    QStringList companions;
    Stillness rule;
    QTimer poll_timer;
    bool looking = false;
    bool look_now = false;
    std::vector<Looked> on_looked;
    // Last, so that it is gone, its reads ended, before the rest.
    QThreadPool pool;
};
