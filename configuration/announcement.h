// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QPushButton;
class QWidget;

// A line that appears beside the editor to tell the host something (the
// Apply note, the save notice, the change bar): to a screen reader an alert,
// spoken when it appears, while the keyboard stays where it is.
void MakeAnnouncement(QWidget *widget);

// Shows `widget`, made an announcement, and has it spoken: once when it
// appears, and again only when it is shown anew while already up (a new
// Apply, a new reason), never on a mere change of its words.
void Announce(QWidget *widget);

// Tests only: each announcement is also handed to `heard`; an empty function
// stops that.
void HearAnnouncementsWith(std::function<void(QWidget *)> heard);

// A button of a bar or notice: reached by Tab, never by a click or a stray
// key in the editor, and pressed by Space, Return or keypad Enter once it
// has the focus.
void AnswerButton(QPushButton *button);
