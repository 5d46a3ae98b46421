#pragma once

#include <QString>

// The next token of Retez at or after the 1-based position Odkud_. Tokens are
// separated by runs of blank, TAB, CR and LF. Odkud_ moves to the delimiter
// after the token; when only delimiters remain it stays and the token is empty.
QString KusLf(int& Odkud_, const QString& Retez);
