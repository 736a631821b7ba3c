// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// What the ticker shows of a followed list file's text. A karaoke program
// that draws its own ticker writes its list twice over, "X • X • ", when its
// strip is narrower than the text: shown once. The separator it ends with
// goes, as the five blanks to the host's text follow. Its start placeholder,
// "No ticker data" alone or doubled, is nothing new to show: nothing comes
// back then, and the list shown before stays.
std::optional<QString> ShownList(const QString &file_text);
