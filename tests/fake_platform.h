// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"

// A stand-in for the system, in use while it lives: what a test does not
// set goes to the system's own, and what the program asks is noted.
class FakePlatform : public Platform {
public:
    FakePlatform() : before(UsePlatform(this)) {}
    ~FakePlatform() override { UsePlatform(before); }
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    // A frame source the test drives: `frame` is the clock's call.
    struct Source : FrameSource {
        Kind kind = Kind::XPresent;
        std::function<void()> frame;
        int asked = 0;
        std::chrono::nanoseconds period{};
        // Called at each Ask, after counting it (a source that answers at once).
        std::function<void(Source &)> on_ask;
        Kind Which() const override { return kind; }
        void Ask() override
        {
            ++asked;
            if (on_ask)
                on_ask(*this);
        }
        void SetPeriod(std::chrono::nanoseconds every) override { period = every; }
    };
    // Made by OpenFrameSource when set; nothing (no source of the system's)
    // otherwise.
    std::function<std::unique_ptr<Source>()> make_source;
    Source *source = nullptr;  // the last one made
    int sources_asked_for = 0;

    // Set: the private folder for the lock.
    std::optional<QString> private_folder;
    std::vector<qint64> foreground_allowed;
    std::atomic<int> inside_asked{0};
    // What the program would have run when the display is lost.
    std::function<void()> display_lost;

    QRect InsideOnScreen(const QWidget *window) override
    {
        ++inside_asked;
        return window->geometry();
    }
    QMargins FrameExtents(const QWidget *window) override { return System().FrameExtents(window); }
    void WatchForDestruction(QWidget *, std::function<void()>) override {}
    void OnDisplayLost(QObject *, std::function<void()> lost) override { display_lost = std::move(lost); }
    bool OwnedWindowsHideWithOwner() override { return System().OwnedWindowsHideWithOwner(); }
    std::optional<DisplayNames> Displays() override { return System().Displays(); }
    WaylandSocket WaylandDisplay() override { return System().WaylandDisplay(); }

    std::unique_ptr<FrameSource> OpenFrameSource(QWidget *, std::chrono::nanoseconds period,
                                                 std::function<void()> frame) override
    {
        ++sources_asked_for;
        if (!make_source)
            return nullptr;
        auto made = make_source();
        made->frame = std::move(frame);
        made->period = period;
        source = made.get();
        return made;
    }

    void AllowForeground(qint64 pid) override { foreground_allowed.push_back(pid); }
    QByteArray FolderIdentity(const QString &folder, QString *why) override
    {
        return System().FolderIdentity(folder, why);
    }
    QString PrivateFolder(QString *why) override
    {
        return private_folder ? *private_folder : System().PrivateFolder(why);
    }
    QString StateFolder() override { return System().StateFolder(); }
    QString LocalServerName(const QString &own, const QString &key) override
    {
        return System().LocalServerName(own, key);
    }

    FileStamp Stamp(const QString &path) override { return System().Stamp(path); }
    std::optional<QString> NotAFileOfOurs(const QString &path, FileLimit limit) override
    {
        return System().NotAFileOfOurs(path, limit);
    }
    std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why) override
    {
        return System().ReadWholeFile(path, limit, why);
    }
    std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &bytes, FileLimit limit,
                                          const std::function<bool()> &may_replace) override
    {
        return System().WriteWholeFile(path, bytes, limit, may_replace);
    }
    QByteArray AsOnDisk(QByteArray text) override { return System().AsOnDisk(std::move(text)); }
    QString WorkingFolder() override { return System().WorkingFolder(); }
    std::unique_ptr<QObject> WatchEndRequests(std::function<void()>) override { return nullptr; }
    std::chrono::nanoseconds ProcessCpuTime() override { return System().ProcessCpuTime(); }

private:
    static Platform &System() { return SystemPlatform(); }
    Platform *before;
};
