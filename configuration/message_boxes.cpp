// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/message_boxes.h"

namespace {
BoxAnswerer &Answerer()
{
    static BoxAnswerer answerer;
    return answerer;
}
}  // namespace

QMessageBox::StandardButton Ask(QWidget *parent, const BoxRequest &request)
{
    if (Answerer())
        return Answerer()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // The host's file names and system messages are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(request.default_button);
    return QMessageBox::StandardButton(box.exec());
}

void AnswerBoxesWith(BoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}
