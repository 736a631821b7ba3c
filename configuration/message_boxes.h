// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// Every modal box of the program goes through Ask, so that tests can answer
// it without blocking on a real dialog.
struct BoxRequest {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton default_button = QMessageBox::Ok;
};

using BoxAnswerer = std::function<QMessageBox::StandardButton(const BoxRequest &)>;

QMessageBox::StandardButton Ask(QWidget *parent, const BoxRequest &request);

// Tests only: answer every box with `answerer` instead of showing it; an empty
// function shows real boxes again.
void AnswerBoxesWith(BoxAnswerer answerer);
