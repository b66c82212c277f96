#pragma once
// The add and modify dialog of a corporate action: one page per business type (the page's tag
// is the type code) with the controls every type shares and its own, the date and value checks
// of the page, the group's default-choice rule, and the row saved through svc_corpaction.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/templatepublic.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class TBcDictionary;
class TBcStockCode;
class TKwComboBox;
class TKwDateTimePicker;
class TKwEdit;
class TPageControl;
class TSET_CORPACTIONINFO;

namespace liquidate {

// One call of svc_corpaction; 0 or the call's code with its failure text.
int CallCorpAction(const TSET_CORPACTIONINFO& Record, QString& Fail);

// The dates of a page as yyyymmdd (0: none), "today" the host's date.
struct TCoacDates {
    int Today = 0, Ex = 0, Deal = 0, Announce = 0, Record = 0, Start = 0, End = 0;
};
// The message of the check of one picker of a page (named by its field keyword, as
// "L_EX_DATE"), empty when the date is accepted; IsTrade answers for a yyyymmdd date.
QString CoacDateMessage(int Tag, const QString& Field, const TCoacDates& Dates, const std::function<bool(int)>& IsTrade);

int ShowCoacInfoEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);

class TfrmCoacInfoEdit : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmCoacInfoEdit(QWidget* parent = nullptr);

    // A page's controls, by the field keywords they carry.
    struct TPage {
        QWidget* Sheet = nullptr;
        int Tag = 0;
        TKwComboBox* Manvol = nullptr;
        TKwComboBox* DefaultChosen = nullptr;
        TKwComboBox* Group = nullptr;
        TBcStockCode* Stock = nullptr;
        TKwDateTimePicker* ExDate = nullptr;
        TKwDateTimePicker* DealDate = nullptr;
        TBcDictionary* Execute = nullptr;
        std::vector<std::pair<QString, QWidget*>> Fields;  // every keyed control of the page
        QWidget* Field(const char* Name) const;
    };

    TPageControl* pgType;
    std::vector<TPage> Pages;
    // The kept row: its number in the group, version and group (0, 1 and 0 for a new row).
    int InterGroupNo = 0, ModifyNo = 1, GroupNo = 0;
    // The host's date; tests pin it.
    QDate PinnedToday;
    // The trade-day answer for a date and market; IsTradeDay of the cache unless set.
    std::function<bool(int Date, const QString& Market)> TradeDay;

    TPage* ShownPage();
    TPage* PageOf(int Tag);
    // Only the page of the type, its group first in its group list.
    void ShowOnly(int Tag, int Group);
    // The check of one picker of the shown page: true when accepted (a refusal shows its message).
    bool CheckDate(TKwDateTimePicker* Picker);
    void ManvolChanged(TPage& Page);
    void ApplyGroupRule(TPage& Page);
    bool CheckValues(TPage& Page);
    void btnOkClick() override;

private:
    void AddPage(int Tag, const char* Caption);
    int Today() const;
};

}  // namespace liquidate
