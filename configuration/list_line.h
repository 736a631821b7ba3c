// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "keeping/followed_list.h"
#include "keeping/rotation_source.h"

class QFontMetrics;
class QLabel;
class QPushButton;

// The line under the editor: which list file the ticker follows and how it
// stands (followed, missing, not readable and why), with a way to choose
// another file and to stop following.
class ListLine : public QWidget {
public:
    // `choose` is given the file the host picked; `stop` ends the following.
    ListLine(QWidget *parent, std::function<void(const QString &)> choose, std::function<void()> stop);

    // What the line says for `list`, as it is now.
    void Show(const FollowedList &list);
    // Or for a karaoke program's rotation, when that is followed instead.
    void Show(const RotationSource &rotation);
    // Choose then also offers OpenKJ's database and PiKaraoke's address, for
    // `choose_rotation`.
    void OfferRotations(std::function<void(RotationKind, const QString &)> choose_rotation);
    // The words of the line for a rotation, whole.
    static QString RotationWords(const QString &kind, RotationSource::State state, const QString &where,
                                 const QString &why);
    // The words of the line, whole: the state first, then the path.
    static QString Words(FollowedList::State state, const QString &path, const QString &why);
    // The words as they fit in `width` px of `metrics`: the path gives way
    // from its left, down to its file's name, then the reason of a file not
    // read; the state itself stays.
    static QString Fitted(FollowedList::State state, const QString &path, const QString &why,
                          const QFontMetrics &metrics, int width);
    // Why `path` cannot be the list, or nothing: the ticker's own files,
    // whatever name reaches them.
    static std::optional<QString> Refusal(const QString &path);
    // The line says `why` a file the host chose is not followed, until the
    // list's state next changes; a screen reader hears it said.
    void Refuse(const QString &why);

    QLabel *const state;
    // In the state's place while a choice is refused: an announcement, as
    // the state itself, always on the line, is not.
    QLabel *const refusal;
    QPushButton *const choose_button;
    QPushButton *const stop_button;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Elide();
    void ChooseFile();
    void ShowState();
    std::function<void(const QString &)> choose_file;
    QString words;
    FollowedList::State now = FollowedList::State::NotFollowed;
    QString path;
    QString why;
    bool refused = false;
    // A karaoke program's rotation shown instead of a list: the line's words
    // up to the place, and the place, which gives way first.
    bool rotation_shown = false;
    QString rotation_head;
    QString rotation_place;
};
