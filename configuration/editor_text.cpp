// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/editor_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

QString EditorFullText(const QPlainTextEdit *editor)
{
    // toPlainText() would turn non-breaking spaces into plain ones.
    QString text = editor->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text + u'\n';
}

namespace {

// Wrapping at word boundaries looks for one in every line it breaks, which
// takes minutes for a line of a megabyte without a blank; such a line is
// wrapped anywhere instead, in well under a second. No host types a line
// this long.
constexpr qsizetype longest_word_wrapped_line = 10'000;

void FitWrapping(QPlainTextEdit *editor, const QString &text)
{
    qsizetype longest = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    editor->setWordWrapMode(longest > longest_word_wrapped_line ? QTextOption::WrapAnywhere
                                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace

void SetEditorText(QPlainTextEdit *editor, const QString &text)
{
    FitWrapping(editor, text);
    editor->setPlainText(text);
}

void ReplaceEditorText(QPlainTextEdit *editor, const QString &text)
{
    FitWrapping(editor, text);
    const QString old = EditorFullText(editor).chopped(1);
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    // Never between the halves of a surrogate pair.
    if (head > 0 && old[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && old[old.size() - tail].isLowSurrogate())
        --tail;
    QTextCursor cursor(editor->document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(old.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - head - tail));
}
