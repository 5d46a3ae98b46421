#pragma once

#include "programs/explorer/logic/TagCheck.h"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A game's tags for the user to change: the seven of the roster always, in a
// form (the Date typed YYYY.MM.DD, the Result chosen), any other tag in a
// table with Add and Remove. The tags that set up the game's start are kept
// as they are (logic/TagCheck.h). OK takes the tags only when PGN can hold
// them; else the reason shows, naming the tag, and the dialog stays.
class TagsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TagsDialog(const chess::Game& game, QWidget* parent = nullptr);

    // The tags as edited, once accepted: the roster first, the game's result the Result tag's.
    const Tags& tags() const { return tags_; }

    void accept() override;

    // For the tests to drive: the roster's field (the Result has the box instead), the others' table.
    QLineEdit* rosterField(std::size_t index) const { return roster_[index]; }
    QComboBox* resultBox() const { return result_; }
    QTableWidget* others() const { return others_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QLabel* reason() const { return reason_; }

private:
    TagSheet sheet() const;
    void addTag();

    TagSheet start_;  // what the dialog began with; its start tags go back unchanged
    std::array<QLineEdit*, 7> roster_{};
    QComboBox* result_;
    QTableWidget* others_;
    QPushButton* add_;
    QPushButton* remove_;
    QLabel* reason_;
    Tags tags_;
};

// The dialog over `parent`; the tags as edited, or nothing when cancelled.
std::optional<Tags> editTags(QWidget* parent, const chess::Game& game);
