#pragma once
// "公告信息维护": the system notices kept under four-eyes control in the extended maintenance
// list; a logout withdraws a notice from "公告信息查询".

#include "bank/frame/mgntframeex.h"
#include "bank/frame/mgntoptex.h"
#include "bank/frame/mgntqryex.h"
#include "bank/frame/mgnttemplateex.h"

class TKwComboBox;
class TKwDateTimePicker;
class TKwEdit;
class TKwMemo;

namespace bank {

class TfmNoticeMgnt : public TfmBaseMgntTemplateFrameEx {
    Q_OBJECT
public:
    explicit TfmNoticeMgnt(QWidget* Parent = nullptr);

protected:
    void SetupFrame(const QString& Param) override;
    void AfterQuery() override;
};

// A notice's record: its number, title, the days and times it shows, its text, whom it is for
// ("-1" everyone, else operator numbers separated by ","), whether its readers may log in.
class TfrmNoticeOpt : public TfrmBaseMgntOptTemplateEx {
    Q_OBJECT
public:
    explicit TfrmNoticeOpt(QWidget* Parent = nullptr);
    TKwEdit* edtSerialNo;
    TKwEdit* edtTitle;
    TKwDateTimePicker* dtpBeginDate;
    TKwDateTimePicker* dtpBeginTime;
    TKwDateTimePicker* dtpEndDate;
    TKwDateTimePicker* dtpEndTime;
    TKwMemo* mmoContent;
    TKwEdit* edtOperators;
    TKwComboBox* cboAllowLogin;
    TKwComboBox* cboStatus;

protected:
    void InitEditControls() override;
    void PrepareAdd() override;
    int ValidateInput() override;
};

// The notices' conditions: a part of the title, the first and last day, whether login is allowed.
class TfrmNoticeQry : public TfrmBaseMgntQryTemplateEx {
    Q_OBJECT
public:
    explicit TfrmNoticeQry(QWidget* Parent = nullptr);
    TKwEdit* edtTitle;
    TKwDateTimePicker* dtpBeginDate;
    TKwDateTimePicker* dtpEndDate;
    TKwComboBox* cboAllowLogin;
};

class TfrmNoticeMgntDemo : public TfrmBaseMgntTemplateEx {
    Q_OBJECT
public:
    explicit TfrmNoticeMgntDemo(QWidget* Parent = nullptr);
    TfmNoticeMgnt* fmNotice;
};

}  // namespace bank
