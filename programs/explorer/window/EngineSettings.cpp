/*
 * Loads and saves the engine options under the "engine/" keys of QSettings, and offers a dialog
 * that edits a copy of them. Loading fills missing keys with defaults and clamps each number into
 * a fixed range. The dialog is seeded from an options value, and options() reads its widgets back;
 * saving is left to the caller.
 */
#include "programs/explorer/window/EngineSettings.h"

#include "lib/engine/EngineProgram.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QThread>

namespace {

// Debian installs Stockfish in /usr/games, which is not always on PATH.
QString defaultEngine()
{
    // The default program is whatever engine::findEngineProgram returns for that name. It is used
    // only when the settings hold no program.
    return QString::fromStdString(engine::findEngineProgram("stockfish"));
}

}  // namespace

engine::EngineOptions loadEngineOptions(const QSettings& settings)
{
    engine::EngineOptions options;
    options.program = settings.value(QStringLiteral("engine/program"), defaultEngine()).toString().toStdString();
    // Stored values are clamped, so a 0 becomes 1 and 128 threads become 64. A non-numeric value
    // reads as 0 and so becomes 1.
    options.threads = std::clamp(settings.value(QStringLiteral("engine/threads"), 1).toInt(), 1, 64);
    options.hashMb = std::clamp(settings.value(QStringLiteral("engine/hash"), 64).toInt(), 1, 4096);
    // Lines shown are kept to 1 to 5, the same range as the dialog's spin box.
    options.lines = std::clamp(settings.value(QStringLiteral("engine/lines"), 3).toInt(), 1, 5);
    return options;
}

void saveEngineOptions(QSettings& settings, const engine::EngineOptions& options)
{
    settings.setValue(QStringLiteral("engine/program"), QString::fromStdString(options.program));
    settings.setValue(QStringLiteral("engine/threads"), options.threads);
    settings.setValue(QStringLiteral("engine/hash"), options.hashMb);
    settings.setValue(QStringLiteral("engine/lines"), options.lines);
}

EngineSettingsDialog::EngineSettingsDialog(const engine::EngineOptions& options, QWidget* parent)
    : QDialog(parent), program_(new QLineEdit(QString::fromStdString(options.program), this)),
      threads_(new QSpinBox(this)), hash_(new QSpinBox(this)), lines_(new QSpinBox(this))
{
    setWindowTitle(tr("Engine"));
    // The thread range ends at the machine's ideal thread count, never below 1. A loaded value
    // above that limit is clamped by QSpinBox::setValue.
    threads_->setRange(1, std::max(1, QThread::idealThreadCount()));
    threads_->setValue(options.threads);
    hash_->setRange(1, 4096);
    hash_->setSuffix(tr(" MB"));
    hash_->setValue(options.hashMb);
    lines_->setRange(1, 5);
    lines_->setValue(options.lines);
    program_->setMinimumWidth(320);
    auto* browse = new QPushButton(tr("Choose\u2026"), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The file dialog opens at the current text. Cancel returns an empty string, which leaves
        // the field unchanged.
        const QString chosen = QFileDialog::getOpenFileName(this, tr("UCI engine"), program_->text());
        if (!chosen.isEmpty())
            program_->setText(chosen);
    });
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(program_, 1);
    programRow->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("UCI engine:"), programRow);
    form->addRow(tr("Threads:"), threads_);
    form->addRow(tr("Hash:"), hash_);
    form->addRow(tr("Lines shown:"), lines_);
    form->addRow(buttons);
}

engine::EngineOptions EngineSettingsDialog::options() const
{
    engine::EngineOptions options;
    // The program path is trimmed of surrounding spaces; the spin boxes already hold values within
    // their ranges.
    options.program = program_->text().trimmed().toStdString();
    options.threads = threads_->value();
    options.hashMb = hash_->value();
    options.lines = lines_->value();
    return options;
}
