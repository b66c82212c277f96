#pragma once
// "整理": the saved layouts of a window listed for renaming, choosing the default and deleting.
// Deleting happens at once (with the template configurations the layout names); renames and
// the default are handed back to the caller in the entries. Also ExecLayoutSql, the one way
// the frame writes its layouts.

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace bank {

// Runs one statement (or block) through the query gate; the SQL and its time go to the debug
// log. A failure is logged and raised again as a KwError with the failure's text.
bool ExecLayoutSql(const QString& Sql);
// The anonymous block the frame sends statements in: all of them or none.
QString LayoutBlock(const QString& Statements);
// The text cut to its first Bytes bytes in GBK, never inside a character.
QString CutToGbkBytes(const QString& Text, int Bytes);

class TfrmOptTemplateConfigNew : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptTemplateConfigNew(QWidget* Owner = nullptr);

    QLabel* lblTitleDetail;
    QTableWidget* grdConfigInfo;
    QFrame* pnlDefault;
    QLabel* imgDefault;
    QToolButton* btnSetDefault;
    QToolButton* btnDelFavorite1;
    QPushButton* kwbtbtnEnter;
    QPushButton* kwbtbtn1;
    QPushButton* kwbtbtnDel;

    // The window's caption: the rows deleted are this sheet's.
    QString SheetName;

    // Entries "name|flag|number|flag|" with "0|" put in front: fields 0 changed, 1 name,
    // 2 default as loaded, 3 number, 4 default as edited. The name is field FieldIndex + 1.
    void SetEntries(const QStringList& Entries, int FieldIndex);
    const QStringList& Entries() const { return entries_; }
    bool Changed() const { return changed_; }
    // The list was left without entries.
    bool Emptied() const { return emptied_; }
    // The name (field 1) of the first entry whose field 4 is "1"; empty when none.
    void GetDefaultID(QString& Name) const;

    void ShowEntries();
    void pnlDefaultDblClick();
    void btnSetDefaultClick();
    void kwbtbtnDelClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int CurrentDataRow() const;
    void PlaceDefaultPanel();
    void SetDefaultOnCurrent();
    void CellEdited(int Row, int Column);
    void ShowDefaultCell(int Row);
    QStringList entries_;
    int nameField_ = 1;
    bool changed_ = false;
    bool emptied_ = false;
    bool filling_ = false;
    QString beforeEdit_;
};

}  // namespace bank
