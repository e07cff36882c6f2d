#include "vcl/programtext.h"

#include <QLocale>

std::string ToProgramText(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString read = (nul < 0 ? text : text.left(nul)).normalized(QString::NormalizationForm_KC);
    for (QChar& c : read) {
        switch (c.unicode()) {
        case 0x2044:  // FRACTION SLASH
        case 0x2215:  // DIVISION SLASH
            c = QLatin1Char('/');
            break;
        case 0x2212:  // MINUS SIGN
            c = QLatin1Char('-');
            break;
        default:
            break;
        }
    }
    return read.toStdString();
}

std::string SystemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }
