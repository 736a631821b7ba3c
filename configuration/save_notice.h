// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

// Why the automatic save failed, as a line above the editor: shown the way
// the question about another program's change is, and like it never taking
// the keyboard, so the host types on; a screen reader speaks each new
// reason once.
class SaveNotice : public QFrame {
public:
    explicit SaveNotice(QWidget *parent);

    // Shows `text`, or hides the notice when it is empty.
    void Say(const QString &text);

    QLabel *label;
};
