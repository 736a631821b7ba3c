// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "keeping/followed_list.h"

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
    // The words of the line, whole.
    static QString Words(FollowedList::State state, const QString &path, const QString &why);

    QLabel *const state;
    QPushButton *const choose_button;
    QPushButton *const stop_button;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Elide();
    QString words;
};
