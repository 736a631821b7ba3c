// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/strip_controls.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

// Keeps two independent switches, paused and hidden, each flipped by its button or its shortcut
// through the same toggle. A toggle changes the flag, rewords the buttons by Label, then passes
// the new state to its callback, which does the actual holding or hiding.
const QKeySequence pause_keys(Qt::CTRL | Qt::Key_P);
const QKeySequence hide_keys(Qt::CTRL | Qt::Key_H);

// The button's words and what it says to the host, its key added.
void Say(QPushButton *button, const QString &words, const QString &does, const QKeySequence &keys)
{
    const QString key = keys.toString(QKeySequence::NativeText);
    button->setText(words);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(does, key));
    button->setAccessibleDescription(
        QStringLiteral("%1; %2 does the same from anywhere in the window").arg(does, key));
}

}  // namespace

StripControls::StripControls(QWidget *parent, QWidget *window, std::function<void(bool)> on_pause,
                             std::function<void(bool)> on_hide)
    : pause_button(new QPushButton(parent)),
      hide_button(new QPushButton(parent)),
      pause(std::move(on_pause)),
      hide(std::move(on_hide))
{
    // Enter presses a focused QPushButton only if it is auto-default, which Qt turns on by itself
    // only inside a QDialog.
    for (QPushButton *button : {pause_button, hide_button})
        button->setAutoDefault(true);
    // These lambdas hold `this` without a context object, so this object must stay alive for as
    // long as the buttons and shortcuts can fire.
    QObject::connect(pause_button, &QPushButton::clicked, [this] { TogglePause(); });
    QObject::connect(hide_button, &QPushButton::clicked, [this] { ToggleHide(); });
    QObject::connect(new QShortcut(pause_keys, window), &QShortcut::activated, [this] { TogglePause(); });
    QObject::connect(new QShortcut(hide_keys, window), &QShortcut::activated, [this] { ToggleHide(); });
    Label();
}

void StripControls::TogglePause()
{
    paused = !paused;
    Label();
    // Called last, so that a callback asking Paused() or State() already finds the new state and
    // the new words.
    pause(paused);
}

void StripControls::ToggleHide()
{
    hidden = !hidden;
    Label();
    hide(hidden);
}

QString StripControls::State() const
{
    // Hidden outranks paused. Pause, then Hide, gives "Hidden"; Show then gives "Paused" again,
    // since neither toggle touches the other's flag.
    if (hidden)
        return QStringLiteral("Hidden");
    return paused ? QStringLiteral("Paused") : QString();
}

void StripControls::Label()
{
    if (paused)
        Say(pause_button, QStringLiteral("Resume"), QStringLiteral("The ticker's text moves on from where it stands"),
            pause_keys);
    else
        Say(pause_button, QStringLiteral("Pause"), QStringLiteral("Holds the ticker's text still where it is"),
            pause_keys);
    if (hidden)
        Say(hide_button, QStringLiteral("Show"), QStringLiteral("Brings the ticker back where it was"), hide_keys);
    else
        Say(hide_button, QStringLiteral("Hide"), QStringLiteral("Takes the ticker off the screen until Show"),
            hide_keys);
}
