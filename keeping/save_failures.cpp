// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/save_failures.h"

#include <cstdio>

#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"

namespace {

// The line above the editor after a failed automatic save: which file was
// not saved, and what stays. The settings wait for the message, so when they
// fail the text may well be on disk already.
QString NotSavedNotice(const QString &file, const QString &reason, bool text_saved)
{
    if (file == settings_file_name)
        return QStringLiteral("Settings not saved: %1 (%2). %3The windows' places and the ticker's frame are "
                              "saved once a retry works.")
            .arg(reason, ShownPath(file),
                 text_saved ? QStringLiteral("The text is saved in \"%1\". ").arg(message_file_name) : QString());
    return QStringLiteral("Not saved: %1 (%2). The text stays in the editor, and saving is tried again.")
        .arg(reason, ShownPath(file));
}

}  // namespace

void Complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("Could not save \"%1\": %2").arg(ShownPath(file), reason)));
}

SaveFailures::SaveFailures(QObject *parent, std::function<void(const QString &)> on_notice,
                           std::function<void()> retry)
    : QObject(parent), notice(std::move(on_notice))
{
    retry_timer.setSingleShot(true);
    retry_timer.setInterval(3000);
    connect(&retry_timer, &QTimer::timeout, this, std::move(retry));
}

void SaveFailures::Failed(const QString &file, const QString &reason, bool text_saved)
{
    const QString said = NotSavedNotice(file, reason, text_saved);
    if (said != failure)
        Complain(file, reason);
    failure = said;
    if (notice)
        notice(said);
    retry_timer.start();
    Ended();
}

void SaveFailures::Worked()
{
    failure.clear();
    if (notice)
        notice({});
    Ended();
}

void SaveFailures::Ended()
{
    for (const auto &ended : on_ended)
        ended();
}
