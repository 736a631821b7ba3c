// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPlainTextEdit;

// The message as the editor holds it, and the editor given a new one.

// The editor's content with one line feed after its last line; line breaks
// as single line feeds, every other character as typed.
QString EditorFullText(const QPlainTextEdit *editor);

// The editor's content becomes `text`, as a whole, with line wrapping that
// stays quick for whatever the text holds.
void SetEditorText(QPlainTextEdit *editor, const QString &text);

// The editor's content becomes `text` (without the final line feed), by
// replacing only the part that differs: a long list with a line or two
// changed costs the editor little, the view stays where it was, and the
// change can be undone.
void ReplaceEditorText(QPlainTextEdit *editor, const QString &text);
