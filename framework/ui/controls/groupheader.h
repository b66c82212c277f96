#pragma once
// Column titles in two rows: columns that share a group title stand under one band that spans
// them (the band follows the columns as they are hidden, moved or resized), the others keep one
// title over both rows. A grid takes it with TGroupHeader::Install.

#include <QHash>
#include <QHeaderView>
#include <QString>

class QTableView;

class TGroupHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGroupHeader(QWidget* parent = nullptr);
    // A new header on the grid, carrying the titles, sizes and hidden columns it had.
    static TGroupHeader* Install(QTableView* Grid);

    // The group title of a column (logical index); empty: the column stands alone.
    void SetGroupTitle(int Logical, const QString& Title);
    QString GroupTitle(int Logical) const;
    // The visual indexes of the first and last shown column of the band over the column:
    // neighbouring shown columns of the same group title, hidden ones between them skipped.
    // False for a column without a group title.
    bool GroupSpan(int Logical, int& First, int& Last) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    QHash<int, QString> groups_;
    bool HasGroups() const;
    int RowHeight() const;
};
