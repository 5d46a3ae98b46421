#pragma once
// The move boxes as both programs' main windows show them: the MoveDisplay
// of playback over the window's own controls, named as in the design.

#include "qt/playback/MoveDisplay.h"

#include <QCheckBox>
#include <QLineEdit>

#include <array>

class MoveBoxes : public MoveDisplay {
public:
    QCheckBox* chkSach = nullptr;
    QLineEdit* txtTah = nullptr;
    std::array<QLineEdit*, 2> txtFigura{};
    std::array<QLineEdit*, 2> txtVych{};
    std::array<QLineEdit*, 2> txtNa{};

    void setTxtNa(int colour, const QString& text) override { txtNa[colour]->setText(text); }
    void setTxtVych(int colour, const QString& text) override { txtVych[colour]->setText(text); }
    void setTxtFigura(int colour, const QString& text) override { txtFigura[colour]->setText(text); }
    void setChkSach(bool checked) override { chkSach->setChecked(checked); }
    void setTxtTah(const QString& text) override { txtTah->setText(text); }
};
