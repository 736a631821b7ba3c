#include "ticker/text_prep.h"

#include "ticker_build_config.h"

QString TrimTrailingNewlines(const QString &text)
{
    qsizetype i = text.size() - 1;
    while (i > 0 && text[i] == u'\n')
        --i;
    return text.left(i + 1);
}

QString StringClean(const QString &text)
{
    QString line = TrimTrailingNewlines(text);
    line.remove(u'\r');
    line.replace(u'\n', QStringLiteral("     "));
    // A tab, say from another program's file, has no width on one line.
    line.replace(u'\t', u' ');
    return line;
}

QString CreditBanner(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral(" Vesmar's Karaoke Ticker ");
    return QStringLiteral(" Vesmar's Karaoke Ticker, downloaded from:") + QString(10, u' ') + address + u' ';
}

QString CreditBanner()
{
    return CreditBanner(QStringLiteral(TICKER_CREDIT_URL));
}
