#include "vcl/programtext.h"

#include <QChar>
#include <QList>
#include <QLocale>

#include <clocale>

std::string ToProgramText(const QString& text)
{
    const QString normalised = text.normalized(QString::NormalizationForm_KC);
    // Code point by code point: digits of some scripts lie beyond the first
    // 65536 characters, in two UTF-16 units each.
    QList<char32_t> read;
    read.reserve(normalised.size());
    for (const char32_t c : normalised.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format) continue;  // direction marks, zero-width spaces, U+FEFF
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            read.append(U'0' + static_cast<char32_t>(QChar::digitValue(c)));
            continue;
        }
        switch (c) {
        case U'\u2044':  // FRACTION SLASH
        case U'\u2215':  // DIVISION SLASH
            read.append(U'/');
            break;
        case U'\u2212':  // MINUS SIGN
            read.append(U'-');
            break;
        default:
            read.append(c);
            break;
        }
    }
    return QString::fromUcs4(read.constData(), read.size()).toStdString();
}

std::string SystemDecimalSeparator()
{
#if defined(Q_OS_WIN)
    // The user's own setting.
    return QLocale::system().decimalPoint().toStdString();
#else
    // The C library's, which Qt set from the environment when it started:
    // what the system's own programs show beside Latin digits. Qt's system
    // locale gives the separator of the locale's native digits ("٫" in
    // Arabic and Persian), which no system shows next to Latin ones.
    const std::lconv* conventions = std::localeconv();
    return conventions != nullptr && conventions->decimal_point != nullptr && *conventions->decimal_point != '\0'
               ? conventions->decimal_point
               : ".";
#endif
}
