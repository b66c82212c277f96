#pragma once
// The dialogue offers sent for one instruction line, with their state, and for a repo offer
// the bonds it pledges; the deal window shows it on its tab "报价信息". It only reads.

#include <QString>
#include <QWidget>

class QSplitter;
class QTableView;
class TKwCheckBox;
class TKWQuery;

class TDataGridModel;

namespace bank {

class TfrmInstrBankDialogueQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInstrBankDialogueQuery(QWidget* Parent);

    TKWQuery *qryDialogueoffer, *qryDialogueofferHgmortagage;
    TDataGridModel *dsDialogueoffer, *dsDialogueofferHgmortagage;
    QTableView *dbgDialogueoffer, *dbgehDialogueofferHgmortagage;
    QSplitter* spl;
    TKwCheckBox *chkComplete, *chkCancel;

    QString Mode = QStringLiteral("1"), BusinClass, Direction;
    bool History = false, Loading = false;
    int InstrDate = 0, StockSerialNo = 0, ModifyIndex = 0, DailyNo = 0;

    void ShowInstrOffers(const QString& Mode, const QString& BusinClass, bool History, int InstrDate, int StockSerialNo,
                         int ModifyIndex, int DailyNo, const QString& Direction);
    void ClearInstrOffers();
    void QueryInstrOffers();
    void QueryOfferBonds();
    // The statuses listed: always 1 2 3 4 5 a, 7 and 9 by the boxes.
    QString StatusList() const;

private:
    void LayoutForDirection();
    bool Repo() const;
};

}  // namespace bank
