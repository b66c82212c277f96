#pragma once
// The instructions a combination entry collects before they go back to its caller: deep
// copies of every saved batch entry, one row per visible stock line; a line picked to modify
// or deleted, an internal deal (two entries of one batch serial number) or an agreement
// repo (several lines of one entry) as one unit. Hidden in the bond window, which has no
// combination mode.

#include "bank/frame/ubaseframe.h"
#include "instructions/engine/instrissue.h"

class QTableView;
class TKwButton;
class TKwDataSet;
class TPanel;

class TDataGridModel;

namespace bank {

class TCombiInstrList : public TBaseFrame {
    Q_OBJECT
public:
    explicit TCombiInstrList(QWidget* Owner = nullptr);
    ~TCombiInstrList() override;

    TPanel* pnlBottom;
    TKwButton *btnCancle, *btnModify;
    QTableView* dbgdInstr;
    TKwDataSet* kwqryInstr;
    TDataGridModel* dsInstr;

    // Every entry ever added; an entry whose header l_temp_no is 0 was replaced or deleted.
    instructions::TBatchInstrDirect StoredBatch;
    int StoredCount = 0;
    int RowCount = 0;
    bool Editable = true;
    QString BusinClass;
    bool PrintColumnsPending = true;

    void SetBusinClass(const QString& Class);
    void AddInstructions(const instructions::TBatchInstrDirect& Batch, bool Show);
    void ReplaceCurrent(const instructions::TBatchInstrDirect& Batch);
    void DeleteCurrent();
    // Copies (the caller's, FreeInstrDirects) of the live entries but those of ExcludedKey (-1
    // none): a batch serial number for an internal deal, a temp number otherwise.
    void GetBatch(instructions::TBatchInstrDirect& Batch, int ExcludedKey) const;
    void GetCurrentBatch(instructions::TBatchInstrDirect& Batch) const;
    void SetEditable(bool Flag);
    // The current row's key as GetBatch excludes it; -1 without rows.
    int CurrentKey() const;
    void OpenEmpty();
    void btnCancleClick();

private:
    void setupUi();
    bool RowIsInternalDeal(int Row) const;
    int RowInt(int Row, const char* Field) const;
    void ShowEntry(const instructions::TInstrDirect& Entry);
    void RebuildRows(int KeepTempNo);
    void MarkUnit(int TempNo, int BatchSerialNo, bool Internal);
    void ClearSort();
};

// Deep copies of the live entries of Source appended to Target; ExcludedKey and OnlyKey -1
// when not given.
void CopyBatchEntries(const instructions::TBatchInstrDirect& Source, instructions::TBatchInstrDirect& Target,
                      int ExcludedKey, int OnlyKey);

}  // namespace bank
