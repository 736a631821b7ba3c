// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QPushButton;

// Gives a frame the look of a bar above the editor, in the colours of a tip,
// so that the host sees it is about the text without it being a box.
void LookOfABar(QFrame *bar);

// The question about another program's change of "Ticker.txt", as a bar above
// the editor. It never takes the keyboard: the host's typing goes on landing
// in the editor, and only a click, or a key once the host has moved the focus
// there on purpose, answers it. A screen reader speaks it when it appears.
class ChangeBar : public QFrame {
public:
    ChangeBar(QWidget *parent, std::function<void()> take, std::function<void()> keep);
    // A bar of the same kind with words of its own.
    struct Words {
        QString text;
        QString take;
        QString keep;
    };
    ChangeBar(QWidget *parent, const Words &words, std::function<void()> take, std::function<void()> keep);

    QPushButton *take_button;
    QPushButton *keep_button;
};
