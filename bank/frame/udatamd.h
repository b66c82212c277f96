#pragma once
// The bank library's data module: the shared image lists of the split form's menus and the tab
// sheets; and the daily trade error log the split form writes its region errors to.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

namespace bank {

// Icons of one size; an index beyond the list draws nothing.
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(int Width, int Height, QObject* Parent = nullptr);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(icons_.size()); }
    int Add(const QIcon& Icon);
    QIcon Icon(int Index) const;
    void Clear() { icons_.clear(); }

private:
    int width_, height_;
    QList<QIcon> icons_;
};

class TDataMD : public QObject {
    Q_OBJECT
public:
    TDataMD();
    TImageList* ImageList_16Px;
    TImageList* ImageList_24Px;
};

// The library's one data module, made on first use and freed when the library unloads.
TDataMD& DataMD();

// Appends "Q nnnn<time>:First Second Third" to "TradeLogs/ErrorLog-YYYYMMDD.log" beside the
// program. Never raises: a file that cannot be written is reported to the debug log.
void WriteTradeErrorLog(const QString& First, const QString& Second, const QString& Third);

}  // namespace bank
