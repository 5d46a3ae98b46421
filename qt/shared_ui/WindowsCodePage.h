#pragma once

#include <QByteArray>
#include <QLocale>

// The ANSI code page Windows uses for a language: the 8-bit encoding of text
// files written on a Windows system set to it ("windows-1250" for Czech).
QByteArray windowsCodePageOf(QLocale::Language language);
