// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/typing_copy.h"

#include <QStringList>

#include "store/whole_file.h"

// Keeps one recovery copy in step with what the editor holds and what an earlier run left. Keep()
// and KeepNow() both ask ToKeep() for the text, encode it and compare it with copy_bytes, so an
// unchanged copy is not written again. Keep() hands its work to the saver or adds it to the
// caller's save, while KeepNow() writes before it returns.
TypingCopy::TypingCopy(const QString &folder, const QString &working_folder, BackgroundSaver &background,
                       Failed on_failure)
    : recovery(folder, working_folder), saver(background), failed(std::move(on_failure))
{
    earlier = recovery.Read();
    copy_bytes = earlier ? recovery.Bytes(*earlier) : QByteArray();
}

std::optional<QString> TypingCopy::ToKeep(const Typing &now, bool typing_in_file)
{
    // Once set, this outlasts at_risk: it ends when the text is in the file or no longer differs
    // from it.
    typing_kept = !typing_in_file && now.typed && (now.at_risk || typing_kept);
    QStringList kept;
    if (earlier)
        kept.append(*earlier);
    if (typing_kept)
        kept.append(now.text);
    if (kept.isEmpty())
        return std::nullopt;
    // Both, when this run has typing to keep before the host answered the
    // offer of the earlier run's: neither replaces the other.
    return kept.join(QStringLiteral("\n\n"));
}

void TypingCopy::DropEarlier(const Typing &now)
{
    earlier.reset();
    Keep(now);
}

void TypingCopy::Keep(const Typing &now, std::vector<FileWrite> *save)
{
    const std::optional<QString> text = ToKeep(now, false);
    const QByteArray bytes = text ? recovery.Bytes(*text) : QByteArray();
    // After a failure copy_bytes holds nothing, which equals no bytes, not even empty ones, so the
    // next call acts again.
    if (bytes == copy_bytes)
        return;
    if (bytes.isEmpty()) {
        // Leaves copy_bytes as it was, so a later call without a save still sees the difference
        // and removes the copy.
        if (save)
            return;
        saver.Remove(recovery.Path());
    } else if (save) {
        save->push_back({recovery.Path(), bytes, std::nullopt});
    } else {
        saver.Save({{recovery.Path(), bytes, std::nullopt}}, [this](const SaveOutcome &outcome) {
            if (outcome.failed_path) {
                copy_bytes.reset();
                failed(*outcome.failed_path, outcome.reason);
            }
        });
    }
    copy_bytes = bytes;
}

std::optional<QString> TypingCopy::KeepNow(const Typing &now, bool typing_in_file)
{
    // Comes before the comparison below, since a failed background save resets copy_bytes.
    saver.Wait();
    const std::optional<QString> text = ToKeep(now, typing_in_file);
    const QByteArray bytes = text ? recovery.Bytes(*text) : QByteArray();
    if (bytes == copy_bytes)
        return std::nullopt;
    if (bytes.isEmpty()) {
        // A failed removal is not reported; copy_bytes stays, so another call tries again.
        if (recovery.Clear())
            copy_bytes = bytes;
        return std::nullopt;
    }
    if (auto error = WriteWholeTextFile(recovery.Path(), bytes)) {
        copy_bytes.reset();
        return error;
    }
    copy_bytes = bytes;
    return std::nullopt;
}
