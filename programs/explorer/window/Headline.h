#pragma once

#include <QLabel>
#include <vector>

// Who played a game, where and when, and its opening, one line each, in a
// height that never changes: a line too wide is cut, not wrapped, so the
// board under it stays in its place from game to game. The whole text is in
// the tooltip when something is cut.
class Headline : public QLabel {
    Q_OBJECT
public:
    static constexpr int kLines = 3;

    // A piece of a line in one style; the pieces that may shrink are cut
    // (with "…") before the others.
    struct Run {
        QString text;
        bool bold = false;
        bool italic = false;
        bool shrinks = false;
    };
    using Line = std::vector<Run>;

    explicit Headline(QWidget* parent = nullptr);

    void setLines(std::vector<Line> lines);
    // A sentence in place of a game, wrapped in the same height.
    void setMessage(const QString& text);
    // The whole text, nothing cut.
    const QString& wholeText() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont fontOf(const Run& run) const;
    int widthOf(const Run& run) const;
    Line cut(Line line, int room, bool& cutAny) const;
    void fit();

    std::vector<Line> lines_;
    QString whole_;
};
