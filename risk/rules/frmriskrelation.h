#pragma once
// The dialog that picks a rule's exclusion or union partners: candidates on the left, the
// chosen ones on the right, each list sortable by its header and any rule viewable read-only.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TKWQuery;
class TKwListBox;

namespace risk {

// The key (field 0) of a "number|summary" partner item.
QString PartnerKey(const QString& Item);
QStringList ListItems(const TKwListBox* List);
void RemoveSelectedItems(TKwListBox* List);
// The summary column as wide as the widest item plus 20 pixels (at least MinWidth); an empty
// list gets EmptyWidth.
void FitPartnerColumn(TKwListBox* List, int MinWidth, int EmptyWidth);

// An exchange sort of "|"-separated items on field FieldIndex: Mode 1 compares integers, any
// other mode texts. False, with the reason, when a field of mode 1 is no integer.
bool SortDelimitedList(QStringList& List, QString& Error, int Mode, bool Ascending, int FieldIndex, QChar Separator);

class TfrmriskRelation : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmriskRelation(QWidget* owner = nullptr);

    QLabel* riskLabel5;
    QLabel* riskLabel6;
    TKwListBox* ListBoxSrc;
    TKwListBox* ListBoxDes;
    TKwListBox* ListBoxOther;
    QPushButton* btnAdd;
    QPushButton* btnAddAll;
    QPushButton* btnDel;
    QPushButton* btnDelAll;
    QCheckBox* chbSameType;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPlainTextEdit* MemoSql;
    QMenu* pmBrowse;
    TKWQuery* QryFree;

    int FSerialNo = 0;
    int FPriority = 0;
    QString FRiskType;
    bool FUnionMode = false;

    void InitRelation(int SerialNo, int Priority, const QString& RiskType, const QStringList& Chosen,
                      const QStringList& Others);
    void RefreshCandidates();
    void MoveToChosen(bool SelectedOnly);
    void MoveToCandidates(bool SelectedOnly);
    void FitListWidth(TKwListBox* List);
    void BrowseRule(const QString& SerialNo);
    QStringList ChosenItems() const;
    // A click on a header section: sorts that list and flips the section's direction.
    void SortSection(TKwListBox* List, int Section);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    int browseTag_ = 0;
};

}  // namespace risk
