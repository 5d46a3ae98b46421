#pragma once

#include <QString>

// Prepares the text read at a found game for showing: cut before the next
// game's "[Event ", every lone LF made CR LF, trailing line ends removed.
QString prepareGameText(QString text);
