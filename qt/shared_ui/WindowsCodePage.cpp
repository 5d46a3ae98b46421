/*
 * Maps a language to the name of the ANSI code page that a Windows system set to it writes 8-bit
 * text in: Central European languages give windows-1250, Cyrillic ones windows-1251, and so on by
 * script.
 */
#include "qt/shared_ui/WindowsCodePage.h"

QByteArray windowsCodePageOf(QLocale::Language language)
{
    switch (language) {
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Hungarian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Romanian:
    case QLocale::Bosnian:
    case QLocale::Albanian:
        return "windows-1250";
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Serbian:
        return "windows-1251";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return "windows-1254";
    case QLocale::Hebrew:
        return "windows-1255";
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return "windows-1256";
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return "windows-1257";
    case QLocale::Vietnamese:
        return "windows-1258";
    // Any language not listed, the Western European ones among them, falls back to windows-1252,
    // so the result is never empty.
    default:
        return "windows-1252";
    }
}
