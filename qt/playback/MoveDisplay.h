#pragma once

#include <QString>

// The move boxes of a main window, indexed by colour (0 White, 1 Black), the
// check indicator and the move-number box. Each program's window implements it.
class MoveDisplay {
public:
    virtual ~MoveDisplay() = default;

    virtual void setTxtNa(int colour, const QString& text) = 0;      // destination square
    virtual void setTxtVych(int colour, const QString& text) = 0;    // origin character or "--"
    virtual void setTxtFigura(int colour, const QString& text) = 0;  // piece
    virtual void setChkSach(bool checked) = 0;
    virtual void setTxtTah(const QString& text) = 0;  // number of White's last move

    // Empties the three boxes of one colour.
    void clearColour(int colour)
    {
        setTxtNa(colour, {});
        setTxtVych(colour, {});
        setTxtFigura(colour, {});
    }
    // New: move number "0" and all six boxes empty; chkSach keeps its state.
    void clearForNew()
    {
        setTxtTah(QStringLiteral("0"));
        clearColour(0);
        clearColour(1);
    }
};
