/*
 * Builds the window's search row in a grid of two rows: line fields for players, event, site, ECO
 * and years, a result box and a match box, two options, and Search and Stop buttons. fields()
 * reads the widgets into a SearchFields value, trimming each text, and setFields writes one back.
 * An event filter on every line field and on both combo boxes routes keys: window shortcuts on
 * Ctrl and a letter, Down to leave the bar, and Enter in a combo box to search. setSearching sets
 * which of Search and Stop can be pressed.
 */
#include "programs/explorer/window/SearchBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>

namespace {

// The results offered, as shown and as written in PGN.
const struct {
    // Only the first entry is marked for translation, but tr() is called on every entry when it is
    // added.
    const char* shown;
    // Stored as the item's data and returned by fields() as the result.
    const char* pgn;
} kResults[] = {
    {QT_TRANSLATE_NOOP("SearchBar", "any"), ""}, {"1-0", "1-0"}, {"0-1", "0-1"}, {"\u00bd-\u00bd", "1/2-1/2"}};

}  // namespace

SearchBar::SearchBar(QWidget* parent) : QWidget(parent)
{
    white_ = addField(QStringLiteral("white"), 110);
    black_ = addField(QStringLiteral("black"), 110);
    player_ = addField(QStringLiteral("player"), 110);
    event_ = addField(QStringLiteral("event"), 110);
    site_ = addField(QStringLiteral("site"), 110);
    eco_ = addField(QStringLiteral("eco"), 50);
    yearFrom_ = addField(QStringLiteral("yearFrom"), 50);
    yearTo_ = addField(QStringLiteral("yearTo"), 50);
    yearFrom_->setPlaceholderText(tr("from"));
    yearTo_->setPlaceholderText(tr("to"));
    // A year is up to four digits: letters never get in, and a wide window does not widen its field.
    for (QLineEdit* year : {yearFrom_, yearTo_}) {
        // Up to four digits with none required, so an empty field stays valid.
        year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), year));
        // Capped at three times the 50-pixel minimum, that is 150 pixels.
        year->setMaximumWidth(3 * year->minimumWidth());
    }
    player_->setPlaceholderText(tr("White or Black"));

    result_ = new QComboBox(this);
    result_->setObjectName(QStringLiteral("result"));
    for (const auto& result : kResults)
        result_->addItem(tr(result.shown), QString::fromLatin1(result.pgn));
    // Filtered so that Enter searches, as for match_ below.
    result_->installEventFilter(this);

    match_ = new QComboBox(this);
    match_->setObjectName(QStringLiteral("match"));
    // The item order gives the index that fields() and setFields cast to and from
    // SearchFields::Match, so it must follow that enum's order.
    match_->addItems({tr("starts with"), tr("contains"), tr("is exactly")});
    match_->setToolTip(tr("How a field meets a value. In any field ? stands for one letter, * for any run"));
    match_->installEventFilter(this);
    playerNames_ = new QCheckBox(tr("Player &names"), this);
    playerNames_->setObjectName(QStringLiteral("playerNames"));
    playerNames_->setChecked(true);
    playerNames_->setToolTip(tr("White, Black and Player find a player however the file writes the name: "
                                "\"Kasparov\" finds \"Kasparov, G.\" and \"Garry Kasparov\""));
    ignoreCase_ = new QCheckBox(tr("&Ignore case"), this);
    ignoreCase_->setObjectName(QStringLiteral("ignoreCase"));
    ignoreCase_->setToolTip(tr("Also ignores accents: \"leko\" finds \"L\u00e9k\u00f3\""));
    search_ = new QPushButton(tr("&Search"), this);
    stop_ = new QPushButton(tr("Stop"), this);
    stop_->setToolTip(tr("Esc"));
    // Stays disabled until setSearching(true).
    stop_->setEnabled(false);
    connect(search_, &QPushButton::clicked, this, &SearchBar::searchRequested);
    connect(stop_, &QPushButton::clicked, this, &SearchBar::stopRequested);

    // Each label takes its field as buddy, so the mnemonic in its text moves focus to that field.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* shown = new QLabel(text, this);
        shown->setBuddy(buddy);
        return shown;
    };
    auto* years = new QHBoxLayout;
    years->addWidget(yearFrom_);
    years->addWidget(new QLabel(QStringLiteral("\u2013"), this));
    years->addWidget(yearTo_);
    years->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 2);
    grid->addWidget(label(tr("&White"), white_), 0, 0);
    grid->addWidget(white_, 0, 1);
    grid->addWidget(label(tr("&Black"), black_), 0, 2);
    grid->addWidget(black_, 0, 3);
    grid->addWidget(label(tr("&Player"), player_), 0, 4);
    grid->addWidget(player_, 0, 5);
    grid->addWidget(label(tr("&Result"), result_), 0, 6);
    grid->addWidget(result_, 0, 7);
    grid->addWidget(label(tr("E&CO"), eco_), 0, 8);
    grid->addWidget(eco_, 0, 9);
    grid->addWidget(label(tr("E&vent"), event_), 1, 0);
    grid->addWidget(event_, 1, 1);
    grid->addWidget(label(tr("Si&te"), site_), 1, 2);
    grid->addWidget(site_, 1, 3);
    // The Year label's buddy is the first year field.
    grid->addWidget(label(tr("&Year"), yearFrom_), 1, 4);
    grid->addLayout(years, 1, 5);
    auto* options = new QHBoxLayout;
    options->addWidget(match_);
    options->addWidget(ignoreCase_);
    options->addWidget(playerNames_);
    options->addStretch();
    // The options span the four columns 6 to 9, under Result and ECO.
    grid->addLayout(options, 1, 6, 1, 4);
    // The buttons at the end of the first row: the second is full of options.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search_);
    buttons->addWidget(stop_);
    grid->addLayout(buttons, 0, 10);
    // A wide window widens the fields of names, events and sites alike.
    for (const int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
}

QLineEdit* SearchBar::addField(const QString& objectName, int width)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setMinimumWidth(width);
    // Only fields wider than 100 pixels get a clear button: the text fields of 110 do, the ECO and
    // year fields of 50 do not.
    field->setClearButtonEnabled(width > 100);
    // Return in any line field starts a search; the combo boxes get the same through eventFilter.
    connect(field, &QLineEdit::returnPressed, this, &SearchBar::searchRequested);
    field->installEventFilter(this);
    return field;
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    // A field takes Ctrl+E, Ctrl+D, Ctrl+K and more for editing as Emacs
    // does; the window's commands on Ctrl and a letter (Export, Bookmark,
    // Tree) win here, the common editing keys (copy, paste, undo, all) stay
    // the field's.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl with a letter key counts here whatever other modifiers are held.
        const bool ctrlLetter = key->modifiers() & Qt::ControlModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
        const bool editing = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                             key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
                             key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll);
        if (ctrlLetter && !editing) {
            // Ignoring the override and returning true leaves the key to the window's shortcut
            // instead of the field's editing.
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Down in a line field emits leaveDown; in the combo boxes it still moves through the
        // items.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && watched != result_ && watched != match_) {
            emit leaveDown();
            return true;
        }
        // Combo boxes have no returnPressed, so Enter there is caught here to start a search.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (watched == result_ || watched == match_)) {
            emit searchRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SearchFields SearchBar::fields() const
{
    SearchFields fields;
    fields.white = white_->text().trimmed();
    fields.black = black_->text().trimmed();
    fields.player = player_->text().trimmed();
    fields.event = event_->text().trimmed();
    fields.site = site_->text().trimmed();
    fields.eco = eco_->text().trimmed();
    fields.yearFrom = yearFrom_->text().trimmed();
    fields.yearTo = yearTo_->text().trimmed();
    // The PGN text of the chosen result, as listed in kResults.
    fields.result = result_->currentData().toString();
    fields.ignoreCase = ignoreCase_->isChecked();
    // The index is cast straight to the enum, in the order the items were added.
    fields.match = SearchFields::Match(match_->currentIndex());
    fields.playerNames = playerNames_->isChecked();
    return fields;
}

void SearchBar::setFields(const SearchFields& fields)
{
    white_->setText(fields.white);
    black_->setText(fields.black);
    player_->setText(fields.player);
    event_->setText(fields.event);
    site_->setText(fields.site);
    eco_->setText(fields.eco);
    yearFrom_->setText(fields.yearFrom);
    yearTo_->setText(fields.yearTo);
    // findData gives -1 for a result that is not offered; max turns that into 0, the first item.
    result_->setCurrentIndex(std::max(0, result_->findData(fields.result)));
    ignoreCase_->setChecked(fields.ignoreCase);
    match_->setCurrentIndex(int(fields.match));
    playerNames_->setChecked(fields.playerNames);
}

void SearchBar::setSearching(bool searching)
{
    // Search and Stop are never enabled together.
    search_->setEnabled(!searching);
    stop_->setEnabled(searching);
}
