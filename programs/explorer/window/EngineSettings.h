#pragma once

#include "lib/engine/UciEngine.h"

#include <QDialog>

class QLineEdit;
class QSettings;
class QSpinBox;

// The engine the explorer analyses with, as the settings file keeps it:
// Debian's Stockfish unless the user chose another UCI engine.
engine::EngineOptions loadEngineOptions(const QSettings& settings);
void saveEngineOptions(QSettings& settings, const engine::EngineOptions& options);

// The engine's program, threads, hash and lines, for the user to change.
class EngineSettingsDialog : public QDialog {
    Q_OBJECT
public:
    EngineSettingsDialog(const engine::EngineOptions& options, QWidget* parent = nullptr);
    engine::EngineOptions options() const;

private:
    QLineEdit* program_;
    QSpinBox* threads_;
    QSpinBox* hash_;
    QSpinBox* lines_;
};
