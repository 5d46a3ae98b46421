#pragma once

#include <QString>

// The first Kolik characters of Retez (all of it when shorter; none for Kolik <= 0).
QString Levy(const QString& Retez, int Kolik);
// The last Kolik characters of Retez (all of it when shorter; none for Kolik <= 0).
QString Pravy(const QString& Retez, int Kolik);
