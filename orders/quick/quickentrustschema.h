#pragma once
// The quick-trade schema editor ("新增快速交易方案" / "修改快速交易方案"): the security, the
// direction, the price type and price rule, amounts and steps, the reminder price, visibility,
// the hot key and the accounts ticked in a tree. OK stores the schema through the schema
// service; the record handed in takes what was stored only when the store succeeded.

#include "framework/ui/forms/kwforms.h"
#include "orders/quick/quickentrustpublic.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;
class TBaseControl;
class TBcEdit;
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcStockCode;
class TDBTreeNode;
class TKWQuery;
class TKwDataSet;
class TKwGridTreeEx;
class TKwTreeGrid;
class TTreeRowData;
class TjwTreeDataSet;
class TjwTreeField;

namespace orders {

// The modes a price type offers on a market: "H" with "1" only "3|市价价格", "H" otherwise
// "1"/"2"; elsewhere "0" gives "1"/"2", any other "3".
QStringList QuickPriceModeItems(const QString& Market, const QString& PriceType);

// The platform's hot-key entry: one key with Ctrl, Shift and Alt as the 16-bit value of the
// schema; a key alone or with Shift alone is taken without modifier; Backspace clears it.
class TQuickHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQuickHotKeyEdit(QWidget* parent = nullptr);
    int HotKey() const { return hotKey_; }
    void SetHotKey(int HotKey);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int hotKey_ = 0;
};

class TfrmQuickEntrustSchema : public TKwForm {
    Q_OBJECT
public:
    // Mode 0 adds, 1 modifies.
    TfrmQuickEntrustSchema(QWidget* owner, int Mode);
    ~TfrmQuickEntrustSchema() override;

    TBcEdit* edtRapidNo;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDir;
    TBcEntrustDirectionDetail* bcEntrustDirDetail;
    TBaseControl* bcPriceMode;
    TBaseControl* bcPriceLevel;
    QLabel* lblPlus;
    TBcEdit* edtPrice;
    TBcEdit* edtAmount;
    TBcEdit* edtPriceInc;
    TBcEdit* edtAmountInc;
    TBcEdit* edtRemindPrice;
    TBaseControl* bcVisible;
    QLabel* lblHotKey;
    TQuickHotKeyEdit* hkHotKey;
    TKwTreeGrid* dbgAccount;
    QPushButton* btnSelectAll;
    QPushButton* btnSelectReverse;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* qryAccount;
    TjwTreeDataSet* kwtrqryAccount;

    // Raises "Value is nil" without a record.
    void LoadSchemaIntoEditor(TEntrustSchemaData* Data);
    // The ticked unit-level rows (level 1 when the company shows no units), in tree order.
    std::vector<TSchemaAccount> CollectCheckedAccounts();
    // Through AddQuickSchema or ModifyQuickSchema; false with the store's text in Failure.
    // Raises "账户列表为空" without accounts.
    bool SaveSchema(TEntrustSchemaData& Data, QString& Failure);
    void btnOKClick();
    void SelectAll();
    void SelectReverse();
    // The row's tick toggled through the pending edit (message 2053).
    void ClickCheck(int Row);

    int Mode() const { return mode_; }
    int RapidId() const { return rapidId_; }
    TEntrustSchemaData* Schema() const { return schema_; }
    TTreeRowData* RowAt(int Row) const;
    int RowLevel(TTreeRowData* Row) const;
    QString CheckText(TTreeRowData* Row) const;
    bool Unitless() const { return unitless_; }
    // The security's price tick and trade unit as the checks take them.
    double PriceTick() const { return priceTick_; }

protected:
    bool event(QEvent* e) override;

private:
    void setupUi();
    bool CheckRapidNoTyped();
    bool CheckRapidNo();
    bool StockAccepted();
    bool DirectionAccepted();
    bool PriceTypeAccepted();
    void PriceModeChanged();
    bool CheckPriceMode();
    bool CheckPrice();
    bool CheckAmount();
    bool CheckAmountInc();
    void LoadSchemaAccounts(const std::vector<TSchemaAccount>& Accounts, const QString& Market);
    void SetTick(TTreeRowData* Row, bool On);
    bool IsTicked(TTreeRowData* Row) const;
    TjwTreeField* F(const char* Name) const;
    bool Refuse(const QString& Message);
    void ApplyPriceDecimals(int Decimals, const QString& Format);

    TEntrustSchemaData* schema_ = nullptr;
    TKwGridTreeEx* link_ = nullptr;
    int mode_ = 0;
    int rapidId_ = 0;
    bool unitless_ = false;
    bool loading_ = false;
    QString market_, stockType_, currency_;
    double priceTick_ = 0;
    int buyUnit_ = 0, sellUnit_ = 0;
};

// 0 at once while an editor is open; else the dialog's result (1 for OK).
int NewQuickSchema(TEntrustSchemaData* Data);
// Raises "修改方案失败，传入的参数为nil!" without a record.
int EditQuickSchema(TEntrustSchemaData* Data);
// The editor open now, if any.
TfrmQuickEntrustSchema* OpenQuickSchemaEditor();

// Fund nodes ("name[id]") with their units below, or fund nodes ("name") alone when the company
// shows no units, over the source's rows; only one schema's rows when RapidId is above 0.
bool BuildSchemaAccountTree(TDBTreeNode* Root, TKwDataSet& Source, int RapidId, bool Unitless);

// "委托价格必须是%s的整数倍" when the price is not a whole multiple of a tick above 0.
bool CheckPriceMultiple(const QString& InterCode, QString& Message, double Price);
// "委托数量必须是%s的整数倍" when the amount is not a whole multiple of the buy (buying) or
// sell unit, when that unit is at least 1.
bool CheckAmountMultiple(const QString& Market, const QString& Direction, const QString& InterCode, QString& Message,
                         double Amount);

}  // namespace orders
