#pragma once

#include "programs/explorer/logic/SearchFields.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The fields above the list of games. Enter in any of them asks for a search;
// Down moves on to the list.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

    SearchFields fields() const;
    void setFields(const SearchFields& fields);
    // While a search runs, Stop is the button to press.
    void setSearching(bool searching);

signals:
    void searchRequested();
    void stopRequested();
    void leaveDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(const QString& objectName, int width);

    QLineEdit *white_, *black_, *player_, *event_, *site_, *eco_, *yearFrom_, *yearTo_;
    QComboBox* result_;
    QComboBox* match_;
    QCheckBox* ignoreCase_;
    QCheckBox* playerNames_;
    QPushButton *search_, *stop_;
};
