/*
 * Edits a game's tags in a dialog. The constructor reads the game's TagSheet into a form and a
 * table: one field per roster tag, a box for the Result, and two columns for the other tags.
 * sheet() reads the widgets back into a copy of that start sheet. accept() checks that sheet with
 * tagsOfSheet and either keeps the Tags and closes, or shows the reason and stays open. editTags
 * runs the dialog modally and returns what it kept.
 */
#include "programs/explorer/window/TagsDialog.h"

#include "programs/explorer/window/Sizing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cctype>

namespace {

// The Result box's items in this order; the last, "*", is also where an unknown Result lands.
constexpr const char* kResults[] = {"1-0", "0-1", "1/2-1/2", "*"};

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

}  // namespace

TagsDialog::TagsDialog(const chess::Game& game, QWidget* parent)
    : QDialog(parent), start_(tagSheetOf(game)), result_(new QComboBox(this)), others_(new QTableWidget(this)),
      add_(new QPushButton(tr("Add"), this)), remove_(new QPushButton(tr("Remove"), this)), reason_(new QLabel(this))
{
    setWindowTitle(tr("Tags"));
    auto* form = new QFormLayout;
    // Every roster index gets a line edit except kResultTag, whose slot in roster_ stays null;
    // sheet() reads the box there instead.
    for (std::size_t i = 0; i < kRosterTags.size(); ++i) {
        if (i == kResultTag) {
            for (const char* result : kResults)
                result_->addItem(QString::fromLatin1(result));
            // A Result that is none of the four is shown as not known, as PGN has it.
            const int at = result_->findText(text(start_.roster[i]));
            // findText gives -1 for a text not among the four, so the last item, "*", is chosen.
            result_->setCurrentIndex(at >= 0 ? at : result_->count() - 1);
            form->addRow(tr("Result:"), result_);
            continue;
        }
        roster_[i] = new QLineEdit(text(start_.roster[i]), this);
        form->addRow(QString::fromLatin1(kRosterTags[i]) + QLatin1Char(':'), roster_[i]);
    }
    // kDateTag must name a field built above, not the Result, or this slot is null.
    roster_[kDateTag]->setPlaceholderText(tr("YYYY.MM.DD"));
    roster_[kDateTag]->setToolTip(tr("Year, month and day, as 1993.09.07; ?? for what is not known, as 1993.09.??"));

    others_->setColumnCount(2);
    others_->setHorizontalHeaderLabels({tr("Tag"), tr("Value")});
    others_->verticalHeader()->hide();
    others_->horizontalHeader()->setStretchLastSection(true);
    others_->setSelectionBehavior(QAbstractItemView::SelectRows);
    others_->setSelectionMode(QAbstractItemView::SingleSelection);
    others_->setRowCount(int(start_.others.size()));
    for (std::size_t row = 0; row < start_.others.size(); ++row) {
        others_->setItem(int(row), 0, new QTableWidgetItem(text(start_.others[row].first)));
        others_->setItem(int(row), 1, new QTableWidgetItem(text(start_.others[row].second)));
    }
    // The Tag column fits its names, and the Value column takes the rest, as the last section
    // stretches.
    others_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(add_, &QPushButton::clicked, this, &TagsDialog::addTag);
    connect(remove_, &QPushButton::clicked, this, [this] {
        // With no current row, Remove does nothing.
        if (others_->currentRow() >= 0)
            others_->removeRow(others_->currentRow());
    });
    // Enter in a field means OK, not a button of the table's.
    add_->setAutoDefault(false);
    remove_->setAutoDefault(false);
    auto* tableButtons = new QHBoxLayout;
    tableButtons->addWidget(add_);
    tableButtons->addWidget(remove_);
    tableButtons->addStretch();

    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TagsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Other tags:"), this));
    layout->addWidget(others_, 1);
    layout->addLayout(tableButtons);
    layout->addWidget(reason_);
    layout->addWidget(buttons);
    // Asks for 520 by 520, smaller where the screen's free area is.
    resize(boundedToScreen(*this, QSize(520, 520)));
}

TagSheet TagsDialog::sheet() const
{
    // Starting from start_ sends back unchanged whatever the sheet holds that no widget edits.
    TagSheet sheet = start_;
    for (std::size_t i = 0; i < kRosterTags.size(); ++i)
        sheet.roster[i] = (i == kResultTag ? result_->currentText() : roster_[i]->text()).toStdString();
    sheet.others.clear();
    for (int row = 0; row < others_->rowCount(); ++row) {
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = others_->item(row, column);
            // A cell with no item reads as empty.
            return item ? item->text().toStdString() : std::string();
        };
        // A row added and left empty is no tag.
        if (!cell(0).empty() || !cell(1).empty())
            sheet.others.emplace_back(cell(0), cell(1));
    }
    return sheet;
}

void TagsDialog::addTag()
{
    const int row = others_->rowCount();
    others_->insertRow(row);
    // Empty items are set so the new cells exist for editItem, and for sheet() should the user
    // type nothing.
    others_->setItem(row, 0, new QTableWidgetItem);
    others_->setItem(row, 1, new QTableWidgetItem);
    others_->setCurrentCell(row, 0);
    others_->setFocus();
    // Opens the new tag's name for typing at once.
    others_->editItem(others_->item(row, 0));
}

void TagsDialog::accept()
{
    std::string why;
    std::optional<Tags> tags = tagsOfSheet(sheet(), &why);
    if (!tags) {
        // The reason from tagsOfSheet is shown with its first letter capitalised and a full stop
        // added.
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
        reason_->setText(QString::fromStdString(why) + QLatin1Char('.'));
        return;
    }
    // tags_ is set only after a successful check, so tags() after an accepted dialog holds checked
    // tags.
    tags_ = std::move(*tags);
    QDialog::accept();
}

std::optional<Tags> editTags(QWidget* parent, const chess::Game& game)
{
    TagsDialog dialog(game, parent);
    // exec runs the dialog modally; Cancel or closing the window gives nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The tags are copied out before the dialog is destroyed on return.
    return dialog.tags();
}
